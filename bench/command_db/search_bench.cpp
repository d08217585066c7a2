// Per-keystroke latency of the whole search (K = 10) on realistic databases
// of 1 000 to 1 000 000 commands and on the adversarial set, and the cost of
// single fuzzy evaluations of adversarial keywords.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "bench/command_db/database_generator.h"
#include "command_db/keyword_search.h"
#include "utility/text/char_class.h"

namespace {

using Clock = std::chrono::steady_clock;

const CommandDatabase& realistic(std::uint32_t size) {
  static std::map<std::uint32_t, std::unique_ptr<CommandDatabase>> cache;
  auto& db = cache[size];
  if (!db) {
    db = std::make_unique<CommandDatabase>();
    loadList(realisticCommands(size), *db);
  }
  return *db;
}

// Every prefix of these, as typed one key after another.
std::vector<std::u16string> keystrokes(std::initializer_list<const char16_t*> texts, std::size_t longest) {
  std::vector<std::u16string> out;
  for (const char16_t* t : texts) {
    const std::u16string s = t;
    for (std::size_t n = 1; n <= std::min(s.size(), longest); ++n) out.push_back(s.substr(0, n));
  }
  return out;
}

const std::vector<std::u16string> kTyped = keystrokes(
    {u"notepad", u"vsc", u"Chrome", u"dkr", u"ffx", u"gimp2", u"メモ", u"xyzq", u"powersh", u"PrjRpt", u"ctrlpnl",
     u"teams-u", u"zq9", u"ExcelBud"},
    8);

// Runs every keystroke once per iteration; reports the median and worst
// keystroke (each keystroke's best of the iterations, so that one scheduling
// hiccup does not pass for a slow search) in milliseconds.
void measureKeystrokes(benchmark::State& state, const CommandDatabase& db, const std::vector<std::u16string>& texts) {
  KeywordSearch search;
  std::vector<double> best(texts.size(), 1e99);
  double slowest = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto start = Clock::now();
      benchmark::DoNotOptimize(search.search(db, texts[i], 10).data());
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      best[i] = std::min(best[i], ms);
      slowest = std::max(slowest, ms);
    }
  }
  std::vector<double> sorted = best;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["worst_ms"] = sorted.back();
  state.counters["worst_single_run_ms"] = slowest;
  state.counters["keystrokes"] = static_cast<double>(texts.size());
}

void BM_SearchKeystroke(benchmark::State& state) {
  measureKeystrokes(state, realistic(static_cast<std::uint32_t>(state.range(0))), kTyped);
}
BENCHMARK(BM_SearchKeystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

const std::vector<std::u16string> kAdversarialTexts = {
    std::u16string(32, u'a'), u"abababababababababababababababab", u"a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-",
    u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1", u"aabaabaabaabaabaabaabaabaabaabaa",
    u"a_b_a_b_a_b_a_b_a_b_a_b_a_b_a_b_", u"AaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAa"};

const CommandDatabase& adversarial() {
  static std::unique_ptr<CommandDatabase> db;
  if (!db) {
    db = std::make_unique<CommandDatabase>();
    loadList(adversarialCommands(1000, 400), *db);
  }
  return *db;
}

void BM_AdversarialKeystroke(benchmark::State& state) {
  std::vector<std::u16string> texts;
  for (const auto& t : kAdversarialTexts) {
    for (std::size_t n = 1; n <= t.size(); ++n) texts.push_back(t.substr(0, n));
  }
  measureKeystrokes(state, adversarial(), texts);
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
            us = std::min(us, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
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
