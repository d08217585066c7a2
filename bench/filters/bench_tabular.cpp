// The four conversions of Tabular over a database of 100 000 commands, with
// Lintel's keyword-file conversions of the same database as the baseline (the
// other line-oriented text format); and the reader on the sources that cost
// it most per byte: one huge quoted field, and a million empty rows.
// Reported: throughput of the source bytes, and the peak of heap memory a
// conversion takes beside its source and its output, against the larger of
// the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/support/heap_peak.h"
#include "filters/binary_format.h"
#include "filters/filter_database.h"
#include "filters/filter_interfaces.h"
#include "filters/tabular/tabular_interfaces.h"
#include "utility/stream/memory_stream.h"

namespace {

constexpr int kCommands = 100000;

// Keywords of 4 to 12 units, some Japanese; paths of some 40 units; a third
// of the commands with arguments in quotes, half with a comment holding a
// comma. Every text has a CP932 form, so the keyword file holds it too.
FilterDatabase makeDatabase() {
  static const char16_t* const kana[] = {u"メモ", u"日本", u"表計算", u"ツール", u"設定"};
  FilterDatabase db;
  db.commands.reserve(kCommands);
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int i = 0; i < kCommands; ++i) {
    Command c;
    c.keyword = (i % 5 == 0) ? std::u16string(kana[next() % 5]) : u"";
    for (unsigned n = 4 + next() % 8; n > 0; --n)
      c.keyword += static_cast<char16_t>(u'a' + next() % 26);
    c.path = u"C:/Program Files/Vendor " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
             u"/" + c.keyword + u"/application.exe";
    if (i % 3 == 0) c.args = u"-open \"%1\" /q";
    if (i % 2 == 0) c.comment = u"コメント, " + c.keyword + u" notes";
    db.commands.push_back(std::move(c));
  }
  return db;
}

using Run = void (*)(std::int32_t, tansy::InputStream&, tansy::OutputStream&);

// The output is counted and dropped, so that the peak is the conversion's.
class CountingStream : public tansy::OutputStream {
 public:
  void write(const void*, std::size_t n) override { bytes += n; }
  void flush() override {}
  std::size_t bytes = 0;
};

std::string convertKeeping(Run run, int index, const std::string& source) {
  tansy::MemoryInputStream in(source);
  tansy::MemoryOutputStream out;
  run(index, in, out);
  return out.bytes();
}

struct Sources {
  std::string binary, csv, tsv, kws, hugeField, emptyRows;
};

const Sources& sources() {
  static const Sources s = [] {
    Sources s;
    tansy::MemoryOutputStream out;
    writeBinaryDatabase(makeDatabase(), out);
    s.binary = out.bytes();
    s.csv = convertKeeping(runTabularConversion, 0, s.binary);
    s.tsv = convertKeeping(runTabularConversion, 2, s.binary);
    s.kws = convertKeeping(runConversion, 5, s.binary);
    const std::string header = "keyword,path,args,comment\r\n";
    std::string field;
    for (int i = 0; i < 1000000; ++i) field += "text \"\" ";
    s.hugeField = header + "k,\"" + field + "\",,\r\n";
    s.emptyRows = header;
    for (int i = 0; i < 1000000; ++i) s.emptyRows += ",,,\r\n";
    return s;
  }();
  return s;
}

void runBench(benchmark::State& state, Run run, int index, const std::string& source) {
  std::size_t outBytes = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    tansy::ViewInputStream in(source, false);
    CountingStream out;
    heap_peak::reset();
    run(index, in, out);
    peak = std::max(peak, heap_peak::peakSinceReset());
    outBytes = out.bytes;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  state.counters["in_MB"] = source.size() / 1e6;
  state.counters["out_MB"] = outBytes / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_ratio"] = static_cast<double>(peak) / std::max(source.size(), outBytes);
}

void BM_Binary_To_Csv(benchmark::State& s) {
  runBench(s, runTabularConversion, 0, sources().binary);
}
void BM_Csv_To_Binary(benchmark::State& s) { runBench(s, runTabularConversion, 1, sources().csv); }
void BM_Binary_To_Tsv(benchmark::State& s) {
  runBench(s, runTabularConversion, 2, sources().binary);
}
void BM_Tsv_To_Binary(benchmark::State& s) { runBench(s, runTabularConversion, 3, sources().tsv); }
void BM_Baseline_Binary_To_KeywordFile(benchmark::State& s) {
  runBench(s, runConversion, 5, sources().binary);
}
void BM_Baseline_KeywordFile_To_Binary(benchmark::State& s) {
  runBench(s, runConversion, 4, sources().kws);
}
void BM_Csv_HugeField_To_Binary(benchmark::State& s) {
  runBench(s, runTabularConversion, 1, sources().hugeField);
}
void BM_Csv_EmptyRows_To_Binary(benchmark::State& s) {
  runBench(s, runTabularConversion, 1, sources().emptyRows);
}

}  // namespace

BENCHMARK(BM_Binary_To_Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv_To_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binary_To_Tsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tsv_To_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_Binary_To_KeywordFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_KeywordFile_To_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv_HugeField_To_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv_EmptyRows_To_Binary)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
