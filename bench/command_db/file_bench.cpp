// Loading and saving the 100 000-command file against a plain read of the
// same bytes, the peak heap of a load, adding one command and merging 1 000
// pending usages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/command_db/database_generator.h"
#include "bench/support/heap_peak.h"
#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "utility/stream/file_mode.h"
#include "utility/stream/file_stream.h"

namespace {

constexpr std::uint32_t kCommands = 100000;

struct Fixture {
  std::string path8;
  std::u16string path;
  std::size_t bytes = 0;
  CommandDatabase db;

  Fixture() {
    loadList(realisticCommands(kCommands), db);
    path8 = (std::filesystem::temp_directory_path() / "bench_command_db.ruvo_bin_10").string();
    path = std::u16string(path8.begin(), path8.end());
    tansy::FileOutputStream out(path, tansy::file_disposition::createAlways, 0);
    writeDatabaseFile(db, out);
    bytes = std::filesystem::file_size(path8);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void setThroughput(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().bytes));
  state.counters["file_MB"] = static_cast<double>(fixture().bytes) / 1e6;
}

void BM_PlainRead100k(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<char> buffer(f.bytes);
  for (auto _ : state) {
    std::FILE* file = std::fopen(f.path8.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
    std::fclose(file);
  }
  setThroughput(state);
}
BENCHMARK(BM_PlainRead100k)->Unit(benchmark::kMillisecond);

// The same into fresh memory, as any loader must.
void BM_PlainReadFreshBuffer100k(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::vector<char> buffer(f.bytes);
    std::FILE* file = std::fopen(f.path8.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
    std::fclose(file);
  }
  setThroughput(state);
}
BENCHMARK(BM_PlainReadFreshBuffer100k)->Unit(benchmark::kMillisecond);

void BM_Load100k(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t peak = 0;
  for (auto _ : state) {
    CommandDatabase db;
    heap_peak::reset();
    tansy::FileInputStream in(f.path, tansy::file_share::read);
    readDatabaseFile(in, db);
    peak = std::max(peak, heap_peak::peakSinceReset());
  }
  setThroughput(state);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_file_byte"] = static_cast<double>(peak) / static_cast<double>(f.bytes);
}
BENCHMARK(BM_Load100k)->Unit(benchmark::kMillisecond);

void BM_Save100k(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    tansy::FileOutputStream out(f.path, tansy::file_disposition::createAlways, 0);
    writeDatabaseFile(f.db, out);
  }
  setThroughput(state);
}
BENCHMARK(BM_Save100k)->Unit(benchmark::kMillisecond);

void BM_AddOneCommandTo100k(benchmark::State& state) {
  std::uint32_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<CommandDatabase>(fixture().db);
    const Command c{u"newTool" + std::u16string(1, u'a' + n++ % 26), u"C:/new/tool.exe", u"-x",
                    u"新しい"};
    state.ResumeTiming();
    db->addCommand(c);
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddOneCommandTo100k)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_Merge1000PendingInto100k(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<CommandDatabase>(fixture().db);
    for (std::uint32_t i = 0; i < 1000; ++i) {
      const std::uint32_t c = (i * 7919u) % db->commandCount();
      db->recordUsage(db->keyword(c).substr(0, 1 + i % 3), c);
    }
    state.ResumeTiming();
    db->mergePendingHistory();
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.counters["saved_history"] = static_cast<double>(fixture().db.historyCount());
}
BENCHMARK(BM_Merge1000PendingInto100k)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
