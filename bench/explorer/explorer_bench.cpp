// Explorer mode's folder search on a generated tree of 200 000 entries,
// read through the listing worker from disk: the time from setting a filter
// to the deep search's complete answer at depth 3, cold (nothing cached)
// and warm (cached), the longest poll, the peak of the cache against its
// budget, and in the same run `fd --max-depth 4 . ROOT | fzf --filter F`
// on the same tree as the baseline. Medians of several runs. Last, the heap
// peak of one deep search at the default budget against that budget.
//
// Usage: bench_explorer [runs] [--keep ROOT] [--heap]   (runs: at least 5;
// default 7; --heap: only the searches at the default budget that the heap
// peak is taken from)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/explorer/folder_tree.h"
#include "bench/support/heap_peak.h"
#include "bench/support/timing.h"
#include "launcher/core/explorer/explorer_search.h"
#include "utility/text/utf8.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench_timing::median;

constexpr std::size_t kEntries = 200000;
constexpr std::uint32_t kResultLimit = 10;  // maxResult's default
// No limit: the deep search goes through every level down to the depth
// limit, as fd | fzf goes through every entry.
constexpr std::uint32_t kNoLimit = 0xFFFFFFFF;
constexpr std::int32_t kDepth = 3;  // explorerMode_MaxDepth's default
constexpr std::uint32_t kDefaultBudget = 2 * 1024 * 1024;

// Filters are pasted between single quotes into the shell commands of the baseline, so none may
// contain a single quote.
const std::vector<std::string> kOrdinary = {"invoice2021", "mainh",     "holidayjpg", "specsfinal",
                                            "rawcsv",      "meetnotes", "srctestcpp", "budgxlsx"};
// In a name with a long run of the same letter, such a filter can be matched in very many ways,
// which is the hard case for a fuzzy search.
const std::vector<std::string> kAdversarial = {std::string(20, 'a'), std::string(30, 'a'),
                                               "xaaaaaxaaaaaxaaaaa"};

// Keeps the fraction: 250 microseconds give 0.25.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Returns string literals, so FilterFigures can keep the bare pointer after the search is gone.
const char* answerName(ExplorerSearch::Answer answer) {
  switch (answer) {
    case ExplorerSearch::Answer::waiting:
      return "waiting";
    case ExplorerSearch::Answer::full:
      return "full";
    case ExplorerSearch::Answer::depthLimitReached:
      return "depth limit";
    case ExplorerSearch::Answer::complete:
      return "complete";
  }
  return "?";
}

struct SearchRun {
  double total = 0;  // ms from setFilter to the answer
  double longestPoll = 0;
  std::size_t polls = 0;
  ExplorerSearch::Answer answer = ExplorerSearch::Answer::waiting;
  std::size_t results = 0;
  bool deep = false;
};

// The window's loop: poll, and at waiting wait for the results event.
SearchRun runFilter(ExplorerSearch& search, const std::string& filter,
                    std::vector<double>& pollTimes) {
  SearchRun run;
  // The clock starts before the filter is converted and set, so the total holds that, the polls
  // and the waits between them.
  const Clock::time_point start = Clock::now();
  search.setFilter(tansy::utf8ToUtf16(filter));
  for (;;) {
    const Clock::time_point before = Clock::now();
    run.answer = search.poll();
    // Only the poll itself counts here; time spent waiting for the worker shows in the total but
    // not in longestPoll.
    const double took = ms(Clock::now() - before);
    pollTimes.push_back(took);
    run.longestPoll = std::max(run.longestPoll, took);
    ++run.polls;
    // Everything but waiting ends the loop: the result list is full, the depth limit is reached or
    // the search is complete.
    if (run.answer != ExplorerSearch::Answer::waiting) break;
    // The wait has a limit, so the loop polls again even if no event comes.
    search.resultsEvent().waitFor(1000);
  }
  run.total = ms(Clock::now() - start);
  run.results = search.resultCount();
  run.deep = search.state() == ExplorerSearch::State::deepSearch;
  return run;
}

void configure(ExplorerSearch& search, const std::string& root, std::uint32_t budget,
               std::uint32_t limit) {
  // The limits and the budget are set before the root, so they already hold when the search gets a
  // folder to work on.
  search.setResultLimit(limit);
  search.setDepthLimit(kDepth);
  search.setMemoryBudget(budget);
  search.setRoot(tansy::utf8ToUtf16(root));
}

// One shell pipeline, timed; empty output checks that fd and fzf exist.
double timeCommand(const std::string& command) {
  const Clock::time_point start = Clock::now();
  const int status = std::system(command.c_str());
  const double took = ms(Clock::now() - start);
  // The status of a pipeline is that of its last command, here fzf, which ends with 1 when nothing
  // matches; such a run gives -1 instead of a time. A successful time is never negative, so
  // callers can test for >= 0.
  return status == 0 ? took : -1;
}

std::size_t countLines(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened counts as no lines, the same as empty output.
  if (!pipe) return 0;
  std::size_t lines = 0;
  // c is an int so that EOF stays distinct from every byte. Newlines are counted, so a last line
  // without one is left out.
  for (int c; (c = std::fgetc(pipe)) != EOF;) lines += c == '\n';
  pclose(pipe);
  return lines;
}

// One row of the table. cold, warm and baseline are medians over the runs, longestPoll is the
// maximum, and results, answer and deep come from the last warm run. A baseline of -1 means that
// none was measured.
struct FilterFigures {
  std::string filter;
  double cold = 0;
  double warm = 0;
  double baseline = -1;
  double longestPoll = 0;
  std::size_t results = 0;
  std::size_t baselineMatches = 0;
  const char* answer = "";
  bool deep = false;
};

// The figures of one measure() call over all its filters: pollTimes collects cold and warm polls
// together, peakCache is the highest of the searches, and evicted is their sum.
struct BudgetFigures {
  std::vector<FilterFigures> filters;
  std::vector<double> pollTimes;
  std::uint64_t peakCache = 0;
  std::uint64_t evicted = 0;
  std::size_t heapPeak = 0;
};

BudgetFigures measure(const std::string& root, std::uint32_t budget, std::uint32_t limit, int runs,
                      bool withBaseline, const std::vector<std::string>& filters) {
  BudgetFigures figures;
  const bool haveTools =
      withBaseline && timeCommand("command -v fdfind >/dev/null && command -v fzf >/dev/null") >= 0;
  if (withBaseline && !haveTools) {
    std::printf("fdfind or fzf missing: no baseline (scripts/setup installs them)\n");
  }
  // The poll times are the benchmark's own: room for them is made before
  // the heap peak starts, so that it counts only what the searches hold.
  figures.pollTimes.reserve(std::size_t{1} << 21);
  heap_peak::reset();
  for (const std::string& filter : filters) {
    FilterFigures f;
    f.filter = filter;
    std::vector<double> cold, warm, base;
    for (int run = 0; run < runs; ++run) {
      ExplorerSearch search;
      configure(search, root, budget, limit);
      const SearchRun first = runFilter(search, filter, figures.pollTimes);
      // Warm means cached: the listings read ahead one level below the
      // limit arrive first.
      while (search.requestsInFlight() > 0) {
        search.resultsEvent().waitFor(1000);
        search.poll();
      }
      const SearchRun second = runFilter(search, filter, figures.pollTimes);
      cold.push_back(first.total);
      warm.push_back(second.total);
      f.longestPoll = std::max({f.longestPoll, first.longestPoll, second.longestPoll});
      f.results = second.results;
      f.answer = answerName(second.answer);
      f.deep = second.deep;
      figures.peakCache = std::max(figures.peakCache, search.peakCacheBytes());
      figures.evicted += search.counters().evictedListings;
      if (haveTools) {
        base.push_back(timeCommand("fdfind --max-depth 4 . '" + root + "' | fzf --filter '" +
                                   filter + "' >/dev/null"));
      }
    }
    f.cold = median(cold);
    f.warm = median(warm);
    if (haveTools) {
      f.baseline = median(base);
      f.baselineMatches =
          countLines("fdfind --max-depth 4 . '" + root + "' | fzf --filter '" + filter + "'");
    }
    figures.filters.push_back(f);
  }
  figures.heapPeak = heap_peak::peakSinceReset();
  return figures;
}

void print(const char* title, const BudgetFigures& figures, std::uint32_t budget) {
  std::printf("\n%s (budget %u bytes)\n", title, budget);
  // Also protects the percentiles below: with no filters there are no polls, and back() on an
  // empty vector is undefined.
  if (figures.filters.empty()) return;
  std::printf("%-20s %9s %9s %9s %7s %9s %8s %-12s %s\n", "filter", "cold ms", "warm ms", "fd|fzf",
              "ratio", "max poll", "results", "answer", "fzf lines");
  for (const FilterFigures& f : figures.filters) {
    // 0 stands for no ratio, when the baseline is missing or failed.
    const double ratio = f.baseline > 0 ? f.warm / f.baseline : 0;
    std::printf("%-20s %9.2f %9.2f %9.2f %7.3f %9.2f %8zu %-12s %zu%s\n", f.filter.c_str(), f.cold,
                f.warm, f.baseline, ratio, f.longestPoll, f.results, f.answer, f.baselineMatches,
                f.deep ? "" : "  (answered by the path search)");
  }
  std::vector<double> polls = figures.pollTimes;
  // Sorted so that an index is a percentile: of 200 polls, 100 is taken as the median and 198 as
  // the 99th percentile. For a non-empty list size * 99 / 100 stays below size.
  std::sort(polls.begin(), polls.end());
  std::printf(
      "polls: %zu, median %.3f ms, 99th percentile %.3f ms, longest %.3f ms (goal <= 8 ms)\n",
      polls.size(), polls[polls.size() / 2], polls[polls.size() * 99 / 100], polls.back());
  // The worker stops reading once it is over the limit, so one listing can
  // take the cache past it.
  char over[96] = "within";
  // The subtraction is unsigned, so it may only be done once the peak is known to be above the
  // budget.
  if (figures.peakCache > budget) {
    std::snprintf(over, sizeof over, "over by %llu: the one listing read past the limit",
                  static_cast<unsigned long long>(figures.peakCache - budget));
  }
  std::printf("cache peak %llu bytes of %u (%s); listings evicted %llu; heap peak %zu bytes\n",
              static_cast<unsigned long long>(figures.peakCache), budget, over,
              static_cast<unsigned long long>(figures.evicted), figures.heapPeak);
}

// The pointer to member picks the column, such as &FilterFigures::warm. The result is a median
// over filters of medians over runs, so one odd filter does not set the summary.
double medianOf(const BudgetFigures& figures, double FilterFigures::*field) {
  std::vector<double> values;
  for (const FilterFigures& f : figures.filters) values.push_back(f.*field);
  return median(values);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::string keep;
  bool heapOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--heap") {
      heapOnly = true;
    } else if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else {
      runs = std::max(5, std::atoi(argv[i]));
    }
  }
  const fs::path root = keep.empty() ? fs::temp_directory_path() /
                                           ("ruvo-explorer-bench-" + std::to_string(::getpid()))
                                     : fs::path(keep);
  fs::remove_all(root);
  fs::create_directories(root);
  const Clock::time_point start = Clock::now();
  const FolderTreeStats stats = writeFolderTree(root.string(), kEntries);
  std::printf("tree %s: %zu entries, %zu folders, %zu levels, written in %.0f ms\n",
              root.string().c_str(), stats.entries, stats.folders, stats.deepest,
              ms(Clock::now() - start));
  std::printf("entries per level:");
  for (std::size_t n : stats.perLevel) std::printf(" %zu", n);
  std::printf("\n%d runs per figure, medians; depth %d\n", runs, kDepth);

  // Room for every listing down to depth 4: the warm search reads nothing.
  const std::uint32_t roomy = 64u * 1024 * 1024;
  BudgetFigures ordinary, adversarial;
  if (!heapOnly) {
    ordinary = measure(root.string(), roomy, kNoLimit, runs, true, kOrdinary);
    print("ordinary filters, every level down to depth 3 (no result limit)", ordinary, roomy);
    adversarial = measure(root.string(), roomy, kNoLimit, runs, true, kAdversarial);
    print("adversarial filters, no result limit", adversarial, roomy);
    const BudgetFigures tight =
        measure(root.string(), kDefaultBudget, kNoLimit, runs, false, kOrdinary);
    print("ordinary filters, no result limit, the default budget", tight, kDefaultBudget);
    const std::uint32_t small = 512 * 1024;
    const BudgetFigures evicting = measure(root.string(), small, kNoLimit, runs, false, kOrdinary);
    print("ordinary filters, no result limit, a budget below what depth 4 needs", evicting, small);
  }
  const BudgetFigures window =
      measure(root.string(), kDefaultBudget, kResultLimit, runs, false, kOrdinary);
  print("ordinary filters as the window runs them (10 results, default budget)", window,
        kDefaultBudget);

  // A level of 120 000 matches: 10 000 folders of 12 photos each, a filter
  // that no folder's name matches and every photo does. The deep search
  // finds them all in one pass while the window shows ten.
  const fs::path wide = root.string() + "-wide";
  fs::remove_all(wide);
  for (int folder = 0; folder < 10000; ++folder) {
    const fs::path path = wide / ("folder " + std::to_string(10000 + folder));
    fs::create_directories(path);
    for (int photo = 0; photo < 12; ++photo) {
      std::FILE* file =
          std::fopen((path / ("photo_" + std::to_string(100 + photo) + ".jpg")).c_str(), "w");
      if (file) std::fclose(file);
    }
  }
  const BudgetFigures broad =
      measure(wide.string(), kDefaultBudget, kResultLimit, runs, false, {"pjpg"});
  print("120 000 matches in one level as the window runs them (10 shown, default budget)", broad,
        kDefaultBudget);
  fs::remove_all(wide);

  std::printf("\nsummary\n");
  if (!heapOnly) {
    const double warm = medianOf(ordinary, &FilterFigures::warm);
    const double base = medianOf(ordinary, &FilterFigures::baseline);
    std::printf(
        "warm complete answer, median over filters: %.2f ms; fd|fzf %.2f ms; ratio %.3f (goal <= "
        "1.5)\n",
        warm, base, base > 0 ? warm / base : 0);
    std::printf("cold complete answer, median over filters: %.2f ms\n",
                medianOf(ordinary, &FilterFigures::cold));
    const double hard = medianOf(adversarial, &FilterFigures::warm);
    std::printf("adversarial warm median %.2f ms = %.2f x ordinary (goal <= 2)\n", hard,
                warm > 0 ? hard / warm : 0);
  }

  // Everything one search holds (cache, results, rings, the listings under
  // way), at the budget the settings start with.
  const std::size_t peak = std::max(window.heapPeak, broad.heapPeak);
  std::printf(
      "heap peak of a deep search at the default budget: %zu bytes = %.2f x the budget (goal <= "
      "2); as the window runs them %zu bytes, 120 000 matches %zu bytes\n",
      peak, static_cast<double>(peak) / kDefaultBudget, window.heapPeak, broad.heapPeak);

  if (keep.empty()) fs::remove_all(root);
  return 0;
}
