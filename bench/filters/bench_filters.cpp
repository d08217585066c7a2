// Every conversion of Lintel over a database of 100 000 commands with
// history: throughput (of the source bytes), and the peak of heap memory the
// conversion takes beside its source and its output, against the larger of
// the two (the goal is under 4 times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "bench/support/heap_peak.h"
#include "filters/binary_format.h"
#include "filters/callback_streams.h"
#include "filters/filter_database.h"
#include "filters/filter_interfaces.h"
#include "utility/stream/memory_stream.h"


namespace {

constexpr int kCommands = 100000;
constexpr int kUsages = 100000;

// Keywords of 4 to 12 units, some Japanese; paths of some 40 units; a third
// of the commands with arguments, half with a comment. Every text has a
// CP932 form.
FilterDatabase makeDatabase() {
  static const char16_t* const kana[] = {u"メモ", u"日本", u"表計算", u"ツール", u"設定"};
  FilterDatabase db;
  db.commands.reserve(kCommands);
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int i = 0; i < kCommands; ++i) {
    Command c;
    c.keyword = (i % 5 == 0) ? std::u16string(kana[next() % 5]) : u"";
    for (unsigned n = 4 + next() % 8; n > 0; --n) c.keyword += static_cast<char16_t>(u'a' + next() % 26);
    c.path = u"C:/Program Files/Vendor " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"/" +
             c.keyword + u"/application.exe";
    if (i % 3 == 0) c.args = u"-open \"%1\" /q";
    if (i % 2 == 0) c.comment = u"コメント <" + c.keyword + u"> & notes";
    db.commands.push_back(std::move(c));
  }
  for (int i = 0; i < kUsages; ++i) {
    const std::uint32_t command = next() * 7 % kCommands;
    const std::u16string& keyword = db.commands[command].keyword;
    db.history.push_back(FilterHistoryEntry{keyword.substr(0, 1 + i % 3), command, 1000000000u + 37u * i});
  }
  return db;
}

struct Sink {
  std::size_t bytes = 0;
};
std::uint32_t LINTEL_CDECL readMemory(void* context, void* buffer, std::uint32_t count) {
  auto* in = static_cast<tansy::MemoryInputStream*>(context);
  return static_cast<std::uint32_t>(in->read(buffer, count));
}

// Runs interface index over the source, the output counted and dropped.
std::size_t convert(int index, const std::string& source) {
  tansy::MemoryInputStream in(source, false);
  const ConvertArgs readArgs{&in, readMemory, nullptr};
  Sink sink;
  const ConvertArgs writeArgs{&sink, nullptr, [](void* context, const void*, std::uint32_t count) {
                                static_cast<Sink*>(context)->bytes += count;
                              }};
  CallbackInputStream input(readArgs);
  CallbackOutputStream output(writeArgs);
  runConversion(index, input, output);
  return sink.bytes;
}

// Runs interface index and keeps its output.
std::string convertKeeping(int index, const std::string& source) {
  tansy::MemoryInputStream in(source);
  tansy::MemoryOutputStream out;
  runConversion(index, in, out);
  return out.bytes();
}

struct Sources {
  std::string binary, xml, kws, cmdDb;
};

const Sources& sources() {
  static const Sources s = [] {
    Sources s;
    {
      FilterDatabase db = makeDatabase();
      // The filters' own writer, so the file is what interface 0 would write.
      tansy::MemoryOutputStream out;
      writeBinaryDatabase(std::move(db), out);
      s.binary = out.bytes();
    }
    s.xml = convertKeeping(2, s.binary);
    s.kws = convertKeeping(5, s.binary);
    s.cmdDb = convertKeeping(1, s.binary);
    return s;
  }();
  return s;
}

void runBench(benchmark::State& state, int index, const std::string& source) {
  std::size_t outBytes = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    heap_peak::reset();
    outBytes = convert(index, source);
    peak = std::max(peak, heap_peak::peakSinceReset());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  state.counters["in_MB"] = source.size() / 1e6;
  state.counters["out_MB"] = outBytes / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_ratio"] = static_cast<double>(peak) / std::max(source.size(), outBytes);
}

void BM_Binary_To_Xml(benchmark::State& s) { runBench(s, 2, sources().binary); }
void BM_Xml_To_Binary(benchmark::State& s) { runBench(s, 6, sources().xml); }
void BM_Binary_To_KeywordFile(benchmark::State& s) { runBench(s, 5, sources().binary); }
void BM_KeywordFile_To_Binary(benchmark::State& s) { runBench(s, 4, sources().kws); }
void BM_Binary_To_CmdDb(benchmark::State& s) { runBench(s, 1, sources().binary); }
void BM_CmdDb_To_Binary(benchmark::State& s) { runBench(s, 0, sources().cmdDb); }
void BM_Tolerant_Binary_To_Binary(benchmark::State& s) { runBench(s, 3, sources().binary); }

// The parts of the 1.0 to 1.0 conversion: what the database itself holds
// once read, and the peak of the reading and of the writing alone.
void BM_Tolerant_Parts(benchmark::State& state) {
  const std::string& source = sources().binary;
  std::size_t held = 0, readPeak = 0, writePeak = 0;
  double readSeconds = 0, writeSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::size_t base = heap_peak::held();
    heap_peak::reset();
    tansy::MemoryInputStream in(source, false);
    FilterDatabase db = readBinaryDatabase(in, BinaryReading::Tolerant);
    const auto read = std::chrono::steady_clock::now();
    held = heap_peak::held() - base;
    readPeak = heap_peak::peakSinceReset();
    heap_peak::reset();
    tansy::MemoryOutputStream out;
    writeBinaryDatabase(std::move(db), out);
    writePeak = heap_peak::peakSinceReset() - out.bytes().capacity();
    readSeconds += std::chrono::duration<double>(read - start).count();
    writeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - read).count();
  }
  state.counters["read_ms"] = 1000 * readSeconds / state.iterations();
  state.counters["write_ms"] = 1000 * writeSeconds / state.iterations();
  state.counters["db_MB"] = held / 1e6;
  state.counters["read_peak_MB"] = readPeak / 1e6;
  state.counters["write_extra_MB"] = writePeak / 1e6;
}

}  // namespace

BENCHMARK(BM_Tolerant_Parts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binary_To_Xml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_To_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binary_To_KeywordFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordFile_To_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binary_To_CmdDb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmdDb_To_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tolerant_Binary_To_Binary)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
