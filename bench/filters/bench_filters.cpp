// Every conversion of Lintel over a database of 100 000 commands with
// 100 000 usages and of 1 000 000 with 1 000 000, each on two lists: the
// sample list (shape 0: unique keywords, usages in the order of their
// commands, the best case of every algorithm) and a list shaped like users'
// lists (shape 1, bench/support/real_shaped_database.h: no order, shared
// keywords, copies, skewed usages in no order), whose XML, ver 0.1 and
// keyword files are written from the unordered list as another program
// would leave them. The time of a conversion
// (median of the iterations, with their spread) beside a plain scan of the
// same source measured in the same iterations, and the peak of heap memory
// the conversion takes beside its source and its output, against the larger
// of the two.
//
// The plain scan is one thread reading every 16-bit unit of the source once:
// what any conversion costs at least, and a yardstick that moves with the
// load of a shared machine. The growth from the small to the large size is
// the ratio of the two medians (10 times the data: at most about 12 for
// n log n).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/heap_peak.h"
#include "bench/support/real_shaped_database.h"
#include "bench/support/sample_database.h"
#include "bench/support/timing.h"
#include "filters/binary_format.h"
#include "filters/callback_streams.h"
#include "filters/cmd_db_format.h"
#include "filters/filter_database.h"
#include "filters/filter_interfaces.h"
#include "filters/keyword_file_format.h"
#include "filters/xml_exchange_format.h"
#include "utility/stream/memory_stream.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench_timing::median;
using bench_timing::msSince;

struct Sink {
  std::size_t bytes = 0;
};
std::uint32_t LINTEL_CDECL readMemory(void* context, void* buffer, std::uint32_t count) {
  auto* in = static_cast<tansy::InputStream*>(context);
  return static_cast<std::uint32_t>(in->read(buffer, count));
}

// Runs interface index over the source, the output counted and dropped. The
// source is read in place through the callback, as the callers of a filter
// pass their buffers or files: copying it first would time a copy.
std::size_t convert(int index, const std::string& source) {
  tansy::ViewInputStream in(source, false);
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

std::uint64_t plainScan(const std::string& source) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i + 1 < source.size(); i += 2) {
    std::uint16_t unit;
    std::memcpy(&unit, source.data() + i, 2);
    sum += unit;
  }
  return sum;
}

struct Sources {
  std::string binary, xml, kws, cmdDb;
};

template <class Write>
std::string written(const FilterDatabase& db, Write write) {
  tansy::MemoryOutputStream out;
  write(db, out);
  return out.bytes();
}

const Sources& sources(int size, int shape) {
  static std::map<std::pair<int, int>, std::unique_ptr<Sources>> cache;
  auto& s = cache[{size, shape}];
  if (!s) {
    s = std::make_unique<Sources>();
    FilterDatabase db = shape == 0 ? sampleDatabase(size, size) : realShapedDatabase(size, size);
    if (shape == 1) {
      s->xml = written(db, writeXmlExchangeFile);
      s->kws = written(db, writeKeywordFile);
      s->cmdDb = written(db, writeCmdDbFile);
    }
    // The filters' own writer, so the file is what interface 0 would write.
    tansy::MemoryOutputStream out;
    writeBinaryDatabase(std::move(db), out);
    s->binary = out.bytes();
    if (shape == 0) {
      s->xml = convertKeeping(2, s->binary);
      s->kws = convertKeeping(5, s->binary);
      s->cmdDb = convertKeeping(1, s->binary);
    }
  }
  return *s;
}

const std::string& sourceFor(int index, const Sources& s) {
  switch (index) {
    case 0:
      return s.cmdDb;
    case 4:
      return s.kws;
    case 6:
      return s.xml;
    default:
      return s.binary;
  }
}

// Each iteration runs the plain scan and the conversion once.
void runBench(benchmark::State& state, int index) {
  const std::string& source =
      sourceFor(index, sources(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  std::vector<double> times, plain;
  std::size_t outBytes = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(plainScan(source));
    plain.push_back(msSince(start));
    heap_peak::reset();
    start = Clock::now();
    outBytes = convert(index, source);
    times.push_back(msSince(start));
    peak = std::max(peak, heap_peak::peakSinceReset());
  }
  const double plainMs = median(plain);
  state.counters["ms"] = median(times);
  state.counters["min_ms"] = *std::min_element(times.begin(), times.end());
  state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
  state.counters["plain_ms"] = plainMs;
  state.counters["per_plain"] = median(times) / plainMs;
  state.counters["in_MB"] = source.size() / 1e6;
  state.counters["out_MB"] = outBytes / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_ratio"] = static_cast<double>(peak) / std::max(source.size(), outBytes);
}

void BM_Binary_To_Xml(benchmark::State& s) { runBench(s, 2); }
void BM_Xml_To_Binary(benchmark::State& s) { runBench(s, 6); }
void BM_Binary_To_KeywordFile(benchmark::State& s) { runBench(s, 5); }
void BM_KeywordFile_To_Binary(benchmark::State& s) { runBench(s, 4); }
void BM_Binary_To_CmdDb(benchmark::State& s) { runBench(s, 1); }
void BM_CmdDb_To_Binary(benchmark::State& s) { runBench(s, 0); }
void BM_Tolerant_Binary_To_Binary(benchmark::State& s) { runBench(s, 3); }

// The parts of the 1.0 to 1.0 conversion: what the database itself holds
// once read, and the peak of the reading and of the writing alone.
void BM_Tolerant_Parts(benchmark::State& state) {
  const std::string& source =
      sources(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).binary;
  std::size_t held = 0, readPeak = 0, writePeak = 0;
  std::vector<double> readMs, writeMs;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::size_t base = heap_peak::held();
    heap_peak::reset();
    tansy::ViewInputStream in(source, false);
    FilterDatabase db = readBinaryDatabase(in, BinaryReading::Tolerant);
    readMs.push_back(msSince(start));
    held = heap_peak::held() - base;
    readPeak = heap_peak::peakSinceReset();
    heap_peak::reset();
    const auto read = Clock::now();
    tansy::MemoryOutputStream out;
    writeBinaryDatabase(std::move(db), out);
    writePeak = heap_peak::peakSinceReset() - out.bytes().capacity();
    writeMs.push_back(msSince(read));
  }
  state.counters["read_ms"] = median(readMs);
  state.counters["write_ms"] = median(writeMs);
  state.counters["db_MB"] = held / 1e6;
  state.counters["read_peak_MB"] = readPeak / 1e6;
  state.counters["write_extra_MB"] = writePeak / 1e6;
}

void sizes(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{100000, 1000000}, {0, 1}})
      ->ArgNames({"commands_and_usages", "shape"})
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Tolerant_Parts)->Apply(sizes);
BENCHMARK(BM_Binary_To_Xml)->Apply(sizes);
BENCHMARK(BM_Xml_To_Binary)->Apply(sizes);
BENCHMARK(BM_Binary_To_KeywordFile)->Apply(sizes);
BENCHMARK(BM_KeywordFile_To_Binary)->Apply(sizes);
BENCHMARK(BM_Binary_To_CmdDb)->Apply(sizes);
BENCHMARK(BM_CmdDb_To_Binary)->Apply(sizes);
BENCHMARK(BM_Tolerant_Binary_To_Binary)->Apply(sizes);

BENCHMARK_MAIN();
