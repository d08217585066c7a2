// Per-keystroke latency of the whole search (K = 10) on a new user's list of
// 1 000 to 1 000 000 commands, each figure beside a plain single-thread scan
// of the same database measured in the same run; the first search after a
// load and the first keystrokes after it; the memory of the search index;
// and single fuzzy evaluations of adversarial keywords.
//
// The plain scan is the yardstick: one thread testing the lowered text as a
// subsequence of every lowered keyword, read from the pool, which is what a
// search that looks at every keyword costs at least. Ratios to it stay
// comparable on a machine that others use at the same time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/command_db/database_generator.h"
#include "bench/support/heap_peak.h"
#include "bench/support/timing.h"
#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "command_db/keyword_search.h"
#include "utility/stream/file_mode.h"
#include "utility/stream/file_stream.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/char_class.h"
#include "utility/text/utf8.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench_timing::median;
using bench_timing::msSince;

// The file of each size, and the database read from it.
struct Keystrokes {
  std::string file;
  CommandDatabase db;
};

const Keystrokes& keystrokeDatabase(std::uint32_t size) {
  static std::map<std::uint32_t, std::unique_ptr<Keystrokes>> cache;
  auto& data = cache[size];
  if (!data) {
    data = std::make_unique<Keystrokes>();
    data->file = fileBytes(keystrokeCommands(size));
    tansy::MemoryInputStream in(data->file);
    readDatabaseFile(in, data->db);
  }
  return *data;
}

// Every prefix of these, as typed one key after another: lower-case words
// with many prefix hits, abbreviations, capitals (which the prefix stage
// cannot find), kana (also as hiragana, half-width and full-width, which
// only the folded stage finds), texts with no prefix hit or no hit at all, doubled
// letters that most keywords hold once, and texts made for the adversarial
// keywords.
const std::vector<std::u16string>& typedTexts() {
  static const std::vector<std::u16string> texts = [] {
    const std::u16string words[] = {u"notepad",
                                    u"vsc",
                                    u"Chrome",
                                    u"dkr",
                                    u"ffx",
                                    u"gimp2",
                                    u"メモ",
                                    u"ゲーム",
                                    u"xyzq",
                                    u"めも",
                                    u"げーむ",
                                    u"ﾒﾓ",
                                    u"ｎｏｔｅ",
                                    u"powersh",
                                    u"PrjRpt",
                                    u"ctrlpnl",
                                    u"obl",
                                    u"teams-u",
                                    u"zq9",
                                    u"ExcelBud",
                                    u"ee",
                                    u"oo",
                                    std::u16string(16, u'a'),
                                    u"abababababababab",
                                    u"a-a-a-a-a-a-a-a-",
                                    u"AaAaAaAaAaAaAaAa"};
    std::vector<std::u16string> out;
    for (const std::u16string& w : words) {
      for (std::size_t n = 1; n <= w.size(); ++n) out.push_back(w.substr(0, n));
    }
    return out;
  }();
  return texts;
}

std::uint32_t plainScan(const CommandDatabase& db, std::u16string_view text) {
  const std::u16string lowered = tansy::toLowerCopy(text);
  std::uint32_t found = 0;
  for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
    const std::u16string_view keyword = db.lowerKeyword(i);
    std::size_t j = 0;
    for (std::size_t p = 0; p < keyword.size() && j < lowered.size(); ++p)
      j += keyword[p] == lowered[j];
    found += j == lowered.size();
  }
  return found;
}

// threads 0: as the machine offers them; 1: the scan on one thread, the
// index's background thread on a core of its own; 2 (to be run pinned to
// one core, taskset -c N): one thread, the background yielding to searches
// as on a machine of one core.
ThreadUse threadsOf(const benchmark::State& state) {
  if (state.range(1) == 0) return ThreadUse::machineKept();
  ThreadUse use{1, 1u << 13};
  if (state.range(1) == 2) use.backgroundYields = true;
  return use;
}

// Each iteration types every text once and runs the plain scan for every
// text once, interleaved, so that both see the same machine. A keystroke's
// figure is the median of its iterations; the table gives the median and
// the worst keystroke, with the spread of the worst over the iterations.
void BM_Keystrokes(benchmark::State& state) {
  const CommandDatabase& db = keystrokeDatabase(static_cast<std::uint32_t>(state.range(0))).db;
  const std::vector<std::u16string>& texts = typedTexts();
  const ThreadUse threads = threadsOf(state);
  KeywordSearch search(threads);
  search.search(db, u"x", 10);  // the index is built by the first search (measured below)
  std::vector<std::vector<double>> times(texts.size());
  std::vector<double> plain;
  for (auto _ : state) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto start = Clock::now();
      benchmark::DoNotOptimize(search.search(db, texts[i], 10).data());
      times[i].push_back(msSince(start));
      const auto plainStart = Clock::now();
      benchmark::DoNotOptimize(plainScan(db, texts[i]));
      plain.push_back(msSince(plainStart));
    }
  }
  std::vector<double> perText(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) perText[i] = median(times[i]);
  const std::size_t worst =
      static_cast<std::size_t>(std::max_element(perText.begin(), perText.end()) - perText.begin());
  const double plainMs = median(plain);
  const double medianMs = median(perText);
  state.counters["threads"] = static_cast<double>(partCount(db.commandCount(), threads));
  state.counters["plain_ms"] = plainMs;
  state.counters["plain_min_ms"] = *std::min_element(plain.begin(), plain.end());
  state.counters["plain_max_ms"] = *std::max_element(plain.begin(), plain.end());
  state.counters["median_ms"] = medianMs;
  state.counters["worst_ms"] = perText[worst];
  state.counters["worst_min_ms"] = *std::min_element(times[worst].begin(), times[worst].end());
  state.counters["worst_max_ms"] = *std::max_element(times[worst].begin(), times[worst].end());
  state.counters["median_per_plain"] = medianMs / plainMs;
  state.counters["worst_per_plain"] = perText[worst] / plainMs;
  state.counters["keystrokes"] = static_cast<double>(texts.size());
  state.SetLabel("worst: " + tansy::utf16ToUtf8(texts[worst]));
}
BENCHMARK(BM_Keystrokes)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"commands", "threads"})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// A load and the first search after it, which builds the search index, then
// the same search again and the plain scan; and apart from that a load
// followed by the plain scan, which meets the table as cold as the first
// search does. The figures are medians over the iterations. The text goes
// through to the fuzzy stage of every command.
void BM_FirstSearchAfterLoad(benchmark::State& state) {
  const Keystrokes& data = keystrokeDatabase(static_cast<std::uint32_t>(state.range(0)));
  std::vector<double> first, again, plain, coldPlain, newSearch;
  std::size_t index = 0, tables = 0;
  // The launcher's search outlives the loads (the database is loaded again
  // after the keyword manager closes); its threads are started at the first
  // load and then wait.
  const ThreadUse threads = threadsOf(state);
  KeywordSearch search(threads);
  for (auto _ : state) {
    {
      CommandDatabase db;
      tansy::MemoryInputStream in(data.file);
      readDatabaseFile(in, db);
      const auto start = Clock::now();
      benchmark::DoNotOptimize(plainScan(db, u"ee"));
      coldPlain.push_back(msSince(start));
    }
    {
      // At the launcher's start: a search made just now, its threads not up.
      CommandDatabase db;
      tansy::MemoryInputStream in(data.file);
      readDatabaseFile(in, db);
      KeywordSearch fresh(threads);
      fresh.prepare(db);
      const auto start = Clock::now();
      benchmark::DoNotOptimize(fresh.search(db, u"ee", 10).data());
      newSearch.push_back(msSince(start));
    }
    CommandDatabase db;
    tansy::MemoryInputStream in(data.file);
    readDatabaseFile(in, db);
    search.prepare(db);
    auto start = Clock::now();
    benchmark::DoNotOptimize(search.search(db, u"ee", 10).data());
    first.push_back(msSince(start));
    start = Clock::now();
    benchmark::DoNotOptimize(search.search(db, u"ee", 10).data());
    again.push_back(msSince(start));
    start = Clock::now();
    benchmark::DoNotOptimize(plainScan(db, u"ee"));
    plain.push_back(msSince(start));
    index = db.keywordSignatures().size() * sizeof(KeywordSignature);
    const DatabaseTables& t = db.tables();
    tables = t.commands.size() * sizeof(CommandRecord) + 2 * std::size_t{t.commandPool.size()} +
             t.history.size() * sizeof(HistoryRecord) + 2 * std::size_t{t.historyPool.size()};
  }
  const double plainMs = median(plain);
  const double coldPlainMs = median(coldPlain);
  state.counters["first_ms"] = median(first);
  state.counters["again_ms"] = median(again);
  state.counters["plain_ms"] = plainMs;
  state.counters["cold_plain_ms"] = coldPlainMs;
  state.counters["first_per_plain"] = median(first) / plainMs;
  state.counters["first_per_cold_plain"] = median(first) / coldPlainMs;
  state.counters["new_search_first_ms"] = median(newSearch);
  state.counters["new_search_first_per_plain"] = median(newSearch) / plainMs;
  state.counters["index_build_per_plain"] = (median(first) - median(again)) / plainMs;
  state.counters["index_MB"] = static_cast<double>(index) / 1e6;
  state.counters["database_MB"] = static_cast<double>(tables) / 1e6;
  state.counters["index_per_database"] = static_cast<double>(index) / static_cast<double>(tables);
}
BENCHMARK(BM_FirstSearchAfterLoad)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->ArgNames({"commands", "threads"})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The keystrokes right after a load, as when the keyword manager has
// closed: the launcher loads, prepares the search (which builds the index)
// and searches the text left in the edit box at once, and the user types on.
// For each word a fresh load, then every prefix of it typed back to back
// with nothing in between; a word's figure is its worst keystroke, as the
// median over the iterations, beside the plain scan of the same iterations.
// The words reach the fuzzy stage's full scan and the folded stage: no hit
// at all, hiragana, few prefix hits, capitals, full-width letters.
void BM_FirstKeystrokesAfterLoad(benchmark::State& state) {
  const Keystrokes& data = keystrokeDatabase(static_cast<std::uint32_t>(state.range(0)));
  const std::vector<std::pair<const char*, std::u16string>> words = {
      {"xyzq", u"xyzq"},     {"memo_hiragana", u"めも"},      {"ee", u"ee"},
      {"PrjRpt", u"PrjRpt"}, {"note_fullwidth", u"ｎｏｔｅ"}, {"dkr", u"dkr"}};
  const ThreadUse threads = threadsOf(state);
  KeywordSearch search(threads);
  std::vector<std::vector<double>> worst(words.size()), first(words.size());
  std::vector<double> plain;
  for (auto _ : state) {
    for (std::size_t w = 0; w < words.size(); ++w) {
      const std::u16string& word = words[w].second;
      CommandDatabase db;
      tansy::MemoryInputStream in(data.file);
      readDatabaseFile(in, db);
      search.prepare(db);
      double worstMs = 0;
      for (std::size_t n = 1; n <= word.size(); ++n) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(search.search(db, word.substr(0, n), 10).data());
        const double ms = msSince(start);
        if (n == 1) first[w].push_back(ms);
        worstMs = std::max(worstMs, ms);
      }
      worst[w].push_back(worstMs);
      const auto plainStart = Clock::now();
      benchmark::DoNotOptimize(plainScan(db, word));
      plain.push_back(msSince(plainStart));
    }
  }
  const double plainMs = median(plain);
  double worstOfAll = 0;
  for (std::size_t w = 0; w < words.size(); ++w) {
    const double wordMs = median(worst[w]);
    worstOfAll = std::max(worstOfAll, wordMs);
    state.counters[std::string(words[w].first) + "_worst_per_plain"] = wordMs / plainMs;
    state.counters[std::string(words[w].first) + "_first_per_plain"] = median(first[w]) / plainMs;
  }
  state.counters["plain_ms"] = plainMs;
  state.counters["worst_ms"] = worstOfAll;
  state.counters["worst_per_plain"] = worstOfAll / plainMs;
}
BENCHMARK(BM_FirstKeystrokesAfterLoad)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2}})
    ->ArgNames({"commands", "threads"})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// Counts what a save writes, keeping nothing.
class CountingOutput : public tansy::OutputStream {
 public:
  void write(const void*, std::size_t n) override { bytes += n; }
  void flush() override {}
  std::size_t bytes = 0;
};

// Where the memory goes: the file, each table the load fills and the peak of
// the load; the index, complete, and the peak of its build; the search's
// buffers after every typed text; the peak of a save. Heap bytes through
// operator new (the load reads the file in blocks straight into the tables).
void BM_MemoryAfterLoad(benchmark::State& state) {
  const Keystrokes& data = keystrokeDatabase(static_cast<std::uint32_t>(state.range(0)));
  // The load reads a file, as the launcher's does, not a copy in memory.
  struct TemporaryFile {
    std::string path8;
    std::u16string path;
    explicit TemporaryFile(const std::string& bytes)
        : path8((std::filesystem::temp_directory_path() / "bench_search_memory.ruvo_bin_10")
                    .string()),
          path(path8.begin(), path8.end()) {
      std::ofstream(path8, std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TemporaryFile() { std::filesystem::remove(path8); }
  };
  const TemporaryFile file(data.file);
  const double fileBytes = static_cast<double>(data.file.size());
  for (auto _ : state) {
    const std::size_t base = heap_peak::held();
    heap_peak::reset();
    auto db = std::make_unique<CommandDatabase>();
    {
      tansy::FileInputStream in(file.path, tansy::file_share::read);
      readDatabaseFile(in, *db);
    }
    const std::size_t loadPeak = heap_peak::peakSinceReset();
    const std::size_t loaded = heap_peak::held() - base;
    const DatabaseTables& t = db->tables();
    state.counters["commands_MB"] =
        static_cast<double>(t.commands.capacity() * sizeof(CommandRecord)) / 1e6;
    state.counters["command_pool_MB"] =
        static_cast<double>(t.commandPool.units().capacity() * 2) / 1e6;
    state.counters["history_MB"] =
        static_cast<double>(t.history.capacity() * sizeof(HistoryRecord) +
                            t.historyPool.units().capacity() * 2) /
        1e6;

    heap_peak::reset();
    auto search = std::make_unique<KeywordSearch>(ThreadUse::machineKept());
    search->prepare(*db);
    db->keywordSignatures();
    search->search(*db, u"x", 10);  // lets the complete index drop its pieces
    const std::size_t indexPeak = heap_peak::peakSinceReset();
    const std::size_t indexed = heap_peak::held() - base - loaded;
    state.counters["signatures_MB"] = static_cast<double>(db->keywordSignatures().bytes()) / 1e6;
    state.counters["folded_MB"] = static_cast<double>(db->foldedKeywords().bytes()) / 1e6;
    state.counters["folded_keywords"] = static_cast<double>(db->foldedKeywords().size());

    for (const std::u16string& text : typedTexts()) search->search(*db, text, 10);
    const std::size_t searched = heap_peak::held() - base - loaded - indexed;

    heap_peak::reset();
    CountingOutput out;
    writeDatabaseFile(*db, out);
    const std::size_t savePeak = heap_peak::peakSinceReset();
    // As the launcher saved before it wrote straight into the file.
    heap_peak::reset();
    {
      tansy::MemoryOutputStream whole;
      writeDatabaseFile(*db, whole);
    }
    const std::size_t saveInMemoryPeak = heap_peak::peakSinceReset();

    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["loaded_MB"] = static_cast<double>(loaded) / 1e6;
    state.counters["load_peak_MB"] = static_cast<double>(loadPeak) / 1e6;
    state.counters["index_MB"] = static_cast<double>(indexed) / 1e6;
    state.counters["index_build_peak_MB"] = static_cast<double>(indexPeak) / 1e6;
    state.counters["search_buffers_MB"] = static_cast<double>(searched) / 1e6;
    state.counters["save_peak_MB"] = static_cast<double>(savePeak) / 1e6;
    state.counters["save_in_memory_peak_MB"] = static_cast<double>(saveInMemoryPeak) / 1e6;
    state.counters["held_per_file"] = static_cast<double>(loaded + indexed + searched) / fileBytes;
    search.reset();
    db.reset();
  }
}
BENCHMARK(BM_MemoryAfterLoad)
    ->Arg(1000)
    ->Arg(1000000)
    ->ArgName("commands")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

const std::vector<std::u16string> kAdversarialTexts = {std::u16string(32, u'a'),
                                                       u"abababababababababababababababab",
                                                       u"a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-",
                                                       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
                                                       u"a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1",
                                                       u"aabaabaabaabaabaabaabaabaabaabaa",
                                                       u"a_b_a_b_a_b_a_b_a_b_a_b_a_b_a_b_",
                                                       u"AaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAa"};

const CommandDatabase& adversarial() {
  static std::unique_ptr<CommandDatabase> db;
  if (!db) {
    db = std::make_unique<CommandDatabase>();
    loadList(adversarialCommands(1000, 400), *db);
  }
  return *db;
}

// Every adversarial text typed key by key on 1 000 ordinary and 400
// adversarial keywords: median and worst keystroke (each keystroke's best of
// the iterations) in milliseconds.
void BM_AdversarialKeystroke(benchmark::State& state) {
  std::vector<std::u16string> texts;
  for (const auto& t : kAdversarialTexts) {
    for (std::size_t n = 1; n <= t.size(); ++n) texts.push_back(t.substr(0, n));
  }
  const CommandDatabase& db = adversarial();
  KeywordSearch search;
  std::vector<double> best(texts.size(), 1e99);
  for (auto _ : state) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto start = Clock::now();
      benchmark::DoNotOptimize(search.search(db, texts[i], 10).data());
      best[i] = std::min(best[i], msSince(start));
    }
  }
  state.counters["median_ms"] = median(best);
  state.counters["worst_ms"] = *std::max_element(best.begin(), best.end());
  state.counters["keystrokes"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_AdversarialKeystroke)->Iterations(3)->Unit(benchmark::kMillisecond);

// Every adversarial keyword against every adversarial text at lengths 8, 16
// and 32; the worst single evaluation in microseconds.
void BM_AdversarialEvaluation(benchmark::State& state) {
  const CommandDatabase& db = adversarial();
  FuzzyMatcher matcher;
  double worst = 0, total = 0;
  std::size_t evaluations = 0;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
      if (db.lowerKeyword(i).size() < 64) continue;  // the ordinary ones
      for (const auto& t : kAdversarialTexts) {
        for (const std::size_t n : {8, 16, 32}) {
          const std::u16string q = tansy::toLowerCopy(t.substr(0, n));
          FuzzyKeys keys;
          double us = 1e99;  // best of three, so that an interruption does not count
          for (int repeat = 0; repeat < 3; ++repeat) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(matcher.evaluate(db.lowerKeyword(i), q, keys));
            us = std::min(us,
                          std::chrono::duration<double, std::micro>(Clock::now() - start).count());
          }
          worst = std::max(worst, us);
          total += us;
          ++evaluations;
        }
      }
    }
  }
  state.counters["worst_us"] = worst;
  state.counters["mean_us"] = total / static_cast<double>(evaluations);
}
BENCHMARK(BM_AdversarialEvaluation)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
