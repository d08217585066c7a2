// The keyword manager's core over a database of 100 000 commands with 100 000
// usages, natively with libLintel.so: the filter manager's loads and saves
// through chains of conversions (against the bare native reading and
// writing, the baseline measured in the same run), building the editor's
// database from a read list, and sorting the list's rows by each column.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/support/heap_peak.h"
#include "bench/support/sample_database.h"
#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "keyword_manager/core/command_editor.h"
#include "keyword_manager/core/command_store.h"
#include "filters/host/filters_initalizer.h"
#include "filters/host/manager.h"
#include "utility/stream/memory_stream.h"

namespace {

constexpr int kCommands = 100000;
constexpr int kUsages = 100000;

// The list as a file delivers it: commands in command order, usages by
// command.
FilterDatabase fileList() {
  tansy::MemoryOutputStream out;
  writeCommandList(sampleDatabase(kCommands, kUsages), out);
  tansy::MemoryInputStream in(out.bytes());
  return readCommandList(in, ListReadMode::KeywordManager);
}

struct Fixture {
  FilterDatabase list = fileList();
  db_filter::Manager manager{db_filter::FiltersInitalizer(KM_LINTEL_DIR).interfaces()};
  std::string native;
  std::string xml;
  std::string v01;
  const db_filter::DataType* xmlType = nullptr;
  const db_filter::DataType* v01Type = nullptr;

  Fixture() {
    for (const db_filter::DataType* t : manager.saveList()) {
      if (t->type_name == u"Ruvo ver 0.2 XMLファイル") xmlType = t;
      if (t->type_version == 0x100) v01Type = t;
    }
    tansy::MemoryOutputStream out;
    writeCommandList(list, out);
    native = out.bytes();
    xml = manager.save(list, *xmlType);
    v01 = manager.save(list, *v01Type);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void load(benchmark::State& state, const std::string& bytes, const db_filter::DataType* type,
          bool detect, const char16_t* name) {
  Fixture& f = fixture();
  std::size_t peak = 0;
  for (auto _ : state) {
    heap_peak::reset();
    tansy::ViewInputStream in(bytes);
    db_filter::CommandListSink sink;
    if (detect) {
      f.manager.loadWithDetection(in, nullptr, name, sink);
    } else {
      f.manager.loadStrict(in, *type, name, sink);
    }
    benchmark::DoNotOptimize(sink.list().commands.size());
    peak = std::max(peak, heap_peak::peakSinceReset());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
}

// The baseline: the native file read straight, no filter involved.
void BM_Load_Native_Direct(benchmark::State& s) {
  load(s, fixture().native, &fixture().manager.native(), false, u"DB.ruvo_bin_10");
}
// A drop of the same file: detection reads it through the repairing filter.
void BM_Load_Native_Detected(benchmark::State& s) {
  load(s, fixture().native, nullptr, true, u"DB.ruvo_bin_10");
}
void BM_Load_Xml_Chain(benchmark::State& s) {
  load(s, fixture().xml, fixture().xmlType, false, u"a.xml");
}
void BM_Load_V01_Chain(benchmark::State& s) {
  load(s, fixture().v01, fixture().v01Type, false, u"cmd_db");
}

void save(benchmark::State& state, const db_filter::DataType& type) {
  Fixture& f = fixture();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = f.manager.save(f.list, type).size();
  state.counters["out_MB"] = static_cast<double>(bytes) / 1e6;
}
void BM_Save_Native_Direct(benchmark::State& s) { save(s, fixture().manager.native()); }
void BM_Save_Xml_Chain(benchmark::State& s) { save(s, *fixture().xmlType); }
void BM_Save_V01_Chain(benchmark::State& s) { save(s, *fixture().v01Type); }

void storeFromList(benchmark::State& state, const FilterDatabase& list) {
  for (auto _ : state) {
    state.PauseTiming();
    FilterDatabase copy = list;
    state.ResumeTiming();
    CommandStore store = CommandStore::fromList(std::move(copy));
    benchmark::DoNotOptimize(store.size());
  }
}
// As read from a file, and in an order that needs sorting.
void BM_Store_FromList(benchmark::State& s) { storeFromList(s, fixture().list); }
void BM_Store_FromList_Unordered(benchmark::State& s) {
  static const FilterDatabase unordered = sampleDatabase(kCommands, kUsages);
  storeFromList(s, unordered);
}

void BM_Store_ToList(benchmark::State& state) {
  const CommandStore store = CommandStore::fromList(fixture().list);
  for (auto _ : state) benchmark::DoNotOptimize(store.toList().commands.size());
}

// Controls that hold nothing: the editor's own work alone.
struct NullControls : EditControls {
  std::size_t rows = 0;
  void resetRows(std::size_t count) override { rows = count; }
  void appendRow() override { ++rows; }
  void refreshRow(std::size_t) override {}
  std::vector<std::size_t> selectedRows() const override { return {}; }
  std::size_t selectedCount() const override { return 0; }
  void selectRows(const std::vector<std::size_t>&) override {}
  void selectOnly(std::size_t) override {}
  std::array<std::u16string, 4> editTexts() const override { return {}; }
  void showInEdits(const Command*) override {}
};

void BM_Editor_SortColumn(benchmark::State& state) {
  CommandStore store = CommandStore::fromList(fixture().list);
  NullControls controls;
  CommandEditor editor(store, controls);
  editor.fill();
  int column = static_cast<int>(state.range(0));
  for (auto _ : state) editor.sortBy(column);
}

}  // namespace

BENCHMARK(BM_Load_Native_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Native_Detected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Xml_Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_V01_Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Native_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Xml_Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_V01_Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_FromList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_FromList_Unordered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_ToList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Editor_SortColumn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
