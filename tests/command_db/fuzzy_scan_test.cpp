// The fast paths of the fuzzy stage against plain evaluations: the word-start
// masks and signatures that let the scan skip or shorten evaluations, the
// bounds that let it stop early, and the split of the scan over threads,
// which must give exactly what one thread gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "command_db/command_list_writer.h"
#include "command_db/database_file_reader.h"
#include "command_db/fuzzy_match.h"
#include "command_db/kana_fold.h"
#include "command_db/keyword_search.h"
#include "command_db/keyword_signature.h"
#include "command_db/parallel_parts.h"
#include "command_db/search_index.h"
#include "tests/command_db/db_test_support.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/char_class.h"

namespace {

using db_test::escapedAscii;

// Letters of both cases, digits, separators, full-width letters and digits,
// kana and kanji: every class and every kind of word start.
const std::u16string kAlphabet = u"abeAE19-_ ａＡ０かナ漢";

std::u16string randomText(std::mt19937& random, std::size_t maxLength,
                          std::size_t letters = kAlphabet.size()) {
  std::u16string s;
  for (std::size_t n = random() % (maxLength + 1); n > 0; --n) s += kAlphabet[random() % letters];
  return s;
}

// The word-start rule as documented, with the classes straight from the
// shared tables.
bool documentedWordStart(std::u16string_view k, std::size_t i) {
  auto classOf = [](char16_t c) {
    if (tansy::isLowerUnit(c)) return 0;
    if (tansy::isUpperUnit(c)) return 1;
    if (tansy::isDigitUnit(c)) return 2;
    return 3;
  };
  const int current = classOf(k[i]);
  const int previous = i == 0 ? -1 : classOf(k[i - 1]);
  return current != 3 && current != previous && !(current == 0 && previous == 1);
}

TEST(WordStartMask, FollowsTheDocumentedRuleForEveryAsciiPairAndBeyond) {
  std::u16string pairs;
  for (char16_t a = 1; a < 0x80; ++a) {
    for (const char16_t b : {u'a', u'Q', u'5', u'-'}) pairs += {a, b};
  }
  std::mt19937 random(3);
  std::vector<std::u16string> keywords{pairs};
  for (int i = 0; i < 2000; ++i) keywords.push_back(randomText(random, 90));
  for (const std::u16string& k : keywords) {
    for (std::size_t i = 0; i < k.size(); ++i) {
      ASSERT_EQ(isWordStart(k, i), documentedWordStart(k, i)) << escapedAscii(k) << " at " << i;
    }
    const std::uint64_t mask = wordStartMask(k);
    for (std::size_t i = 0; i < kWordStartMaskLength; ++i) {
      const bool expected = i < k.size() && documentedWordStart(k, i);
      ASSERT_EQ((mask >> i & 1) != 0, expected) << escapedAscii(k) << " at " << i;
    }
  }
}

TEST(FuzzyMatch, EvaluationWithKnownWordStartsAgreesWithThePlainOne) {
  std::mt19937 random(11);
  FuzzyMatcher plain, masked;
  int matched = 0;
  for (int round = 0; round < 40000; ++round) {
    const std::u16string keyword =
        tansy::toLowerCopy(randomText(random, round % 10 == 0 ? 64 : 12));
    std::u16string text;
    if (random() % 4 == 0 || keyword.empty()) {
      text = tansy::toLowerCopy(randomText(random, 5, 6));
    } else {
      for (const char16_t c : keyword) {
        if (random() % 3 == 0) text += c;
      }
    }
    FuzzyKeys a, b;
    const bool found = plain.evaluate(keyword, text, a);
    ASSERT_EQ(masked.evaluate(keyword, text, wordStartMask(keyword), b), found)
        << escapedAscii(keyword) << " / " << escapedAscii(text);
    if (!found) continue;
    ++matched;
    ASSERT_EQ(b, a) << escapedAscii(keyword) << " / " << escapedAscii(text);
  }
  EXPECT_GT(matched, 20000);
}

bool isSubsequence(std::u16string_view text, std::u16string_view keyword) {
  std::size_t j = 0;
  for (std::size_t p = 0; p < keyword.size() && j < text.size(); ++p) j += keyword[p] == text[j];
  return j == text.size();
}

TEST(KeywordSignature, NeverRejectsAKeywordThatHoldsTheText) {
  std::mt19937 random(5);
  int held = 0;
  for (int round = 0; round < 40000; ++round) {
    const std::u16string keyword =
        tansy::toLowerCopy(randomText(random, round % 50 == 0 ? 300 : 10));
    const std::u16string text = tansy::toLowerCopy(randomText(random, round % 50 == 0 ? 280 : 3));
    const KeywordSignature k = keywordSignature(keyword);
    const KeywordSignature pooled = pooledKeywordGroups(keyword.c_str());
    ASSERT_EQ(pooled.groups, k.groups) << escapedAscii(keyword);
    ASSERT_EQ(pooled.repeats, k.repeats) << escapedAscii(keyword);
    ASSERT_EQ(pooled.wordStarts, SignatureTable::kWordStartsUnknown) << escapedAscii(keyword);
    // What the table works out later is what the whole signature holds.
    SignatureTable table;
    table.resize(1);
    table.set(0, pooled);
    ASSERT_EQ(table.workOutWordStarts(0, keyword.c_str()), k.wordStarts) << escapedAscii(keyword);
    ASSERT_EQ(table.knownWordStarts(0), k.wordStarts) << escapedAscii(keyword);
    if (!isSubsequence(text, keyword)) continue;
    ++held;
    ASSERT_TRUE(signatureMayMatch(k, keywordSignature(text)))
        << escapedAscii(keyword) << " / " << escapedAscii(text);
  }
  EXPECT_GT(held, 1000);
  // Every unit of this keyword starts a word: its mask is the one that says
  // "not worked out yet", so it is worked out at each request, and right.
  std::u16string alternating;
  for (int i = 0; i < 40; ++i) alternating += u"a1";
  SignatureTable table;
  table.resize(1);
  table.set(0, pooledKeywordGroups(alternating.c_str()));
  EXPECT_EQ(table.workOutWordStarts(0, alternating.c_str()), ~std::uint64_t{0});
  EXPECT_EQ(keywordSignature(alternating).wordStarts, ~std::uint64_t{0});
  // What the signature is for: a doubled letter the keyword has once.
  EXPECT_FALSE(signatureMayMatch(keywordSignature(u"teams"), keywordSignature(u"ee")));
  EXPECT_TRUE(signatureMayMatch(keywordSignature(u"explorer"), keywordSignature(u"ee")));
}

// runParts, and kept threads: new ones, started ahead, and one of a single
// thread (which runs everything itself).
std::vector<
    std::pair<const char*, std::function<void(std::uint32_t, std::size_t, const PartWork&)>>>
partRunners() {
  auto kept = std::make_shared<PartThreads>(ThreadUse{4, 1});
  auto startedAhead = std::make_shared<PartThreads>(ThreadUse{8, 1});
  startedAhead->start();
  auto single = std::make_shared<PartThreads>(ThreadUse{1, 1});
  return {
      {"runParts", runParts},
      {"PartThreads(4)", [kept](auto c, auto p, const PartWork& w) { kept->run(c, p, w); }},
      {"PartThreads(8) started ahead",
       [startedAhead](auto c, auto p, const PartWork& w) { startedAhead->run(c, p, w); }},
      {"PartThreads(1)", [single](auto c, auto p, const PartWork& w) { single->run(c, p, w); }}};
}

TEST(ParallelParts, CoverEveryItemOnceAndWaitForAll) {
  for (const auto& [name, run] : partRunners()) {
    for (const std::uint32_t count : {0u, 1u, 7u, 1000u}) {
      for (const std::size_t parts : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
        std::vector<std::atomic<int>> seen(count);
        std::vector<int> partsSeen(parts, 0);
        run(count, parts, [&](std::size_t part, std::uint32_t begin, std::uint32_t end) {
          ++partsSeen[part];
          for (std::uint32_t i = begin; i < end; ++i) ++seen[i];
        });
        for (std::uint32_t i = 0; i < count; ++i)
          ASSERT_EQ(seen[i].load(), 1) << name << ": " << count << " in " << parts;
        EXPECT_EQ(std::count(partsSeen.begin(), partsSeen.end(), 1), static_cast<long>(parts))
            << name << ": every part once";
      }
    }
  }
  EXPECT_EQ(partCount(100, ThreadUse{8, 30}), 3u);
  EXPECT_EQ(partCount(100, ThreadUse{2, 30}), 2u);
  EXPECT_EQ(partCount(10, ThreadUse{8, 30}), 1u);
  EXPECT_EQ(partCount(1000000, ThreadUse{0, 0}), 1u);
}

TEST(ParallelParts, TheFirstFailureComesBackAfterEveryPartHasEnded) {
  for (const auto& [name, run] : partRunners()) {
    std::atomic<int> ended{0};
    try {
      run(400, 4, [&](std::size_t part, std::uint32_t, std::uint32_t) {
        ++ended;
        if (part >= 2) throw std::runtime_error("part " + std::to_string(part));
      });
      ADD_FAILURE() << name << ": no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "part 2") << name;
    }
    EXPECT_EQ(ended.load(), 4) << name;
  }
}

// Runs back to back, as on every keystroke: no run is lost or joined by a
// thread still busy with the one before, and what the parts wrote is there
// when run returns. Kept threads that are never used end with their owner.
TEST(ParallelParts, KeptThreadsServeRunAfterRun) {
  PartThreads threads(ThreadUse{6, 1});
  std::vector<std::uint32_t> sums(6);
  for (std::uint32_t round = 0; round < 2000; ++round) {
    const std::size_t parts = 1 + round % 6;
    threads.run(600, parts, [&](std::size_t part, std::uint32_t begin, std::uint32_t end) {
      sums[part] = 0;
      for (std::uint32_t i = begin; i < end; ++i) sums[part] += i + round;
    });
    std::uint64_t total = 0;
    for (std::size_t p = 0; p < parts; ++p) total += sums[p];
    ASSERT_EQ(total, 599u * 600 / 2 + 600u * round) << "round " << round;
  }
  PartThreads unused(ThreadUse{8, 1});
  unused.start();
}

// The search as documented, without signatures, bounds or threads, for
// databases without history: the prefix stage, then every other command
// evaluated and sorted by its keys (equal keys: the earlier command), then
// the same with both sides folded where folding changes either.
std::vector<std::uint32_t> plainSearch(const CommandDatabase& db, std::u16string_view text,
                                       std::uint32_t limit) {
  std::vector<std::uint32_t> result;
  if (text.empty()) return result;
  for (std::uint32_t i = db.lowerBoundKeyword(text); i < db.commandCount() && result.size() < limit;
       ++i) {
    if (db.lowerKeyword(i).substr(0, text.size()) != text) break;
    result.push_back(i);
  }
  if (result.size() == limit) return result;
  const std::u16string lowered = tansy::toLowerCopy(text);
  struct Candidate {
    FuzzyKeys keys;
    std::uint32_t command;
  };
  std::vector<Candidate> candidates;
  FuzzyMatcher matcher;
  for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
    if (std::find(result.begin(), result.end(), i) != result.end()) continue;
    FuzzyKeys keys;
    if (matcher.evaluate(db.lowerKeyword(i), lowered, keys)) candidates.push_back({keys, i});
  }
  const auto byKeys = [](const Candidate& a, const Candidate& b) {
    if (betterKeys(a.keys, b.keys)) return true;
    if (betterKeys(b.keys, a.keys)) return false;
    return a.command < b.command;
  };
  std::sort(candidates.begin(), candidates.end(), byKeys);
  for (std::size_t i = 0; i < candidates.size() && result.size() < limit; ++i)
    result.push_back(candidates[i].command);
  if (result.size() == limit) return result;
  // The folded stage: both sides folded, for pairs that folding changes.
  const std::u16string folded = foldKana(lowered);
  candidates.clear();
  for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
    if (std::find(result.begin(), result.end(), i) != result.end()) continue;
    const std::u16string keyword = foldKana(db.lowerKeyword(i));
    if (keyword == db.lowerKeyword(i) && folded == lowered) continue;
    FuzzyKeys keys;
    if (matcher.evaluate(keyword, folded, keys)) candidates.push_back({keys, i});
  }
  std::sort(candidates.begin(), candidates.end(), byKeys);
  for (std::size_t i = 0; i < candidates.size() && result.size() < limit; ++i)
    result.push_back(candidates[i].command);
  return result;
}

void load(const FilterDatabase& list, CommandDatabase& db) {
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);
  tansy::MemoryInputStream in(out.bytes());
  readDatabaseFile(in, db);
}

// Keywords that share beginnings (so that the prefix range is long and full
// of the best keys), long ones past the mask and past the signature's
// length, and repeated letters.
FilterDatabase randomCommands(std::mt19937& random, std::uint32_t count) {
  const std::u16string beginnings[] = {u"", u"e", u"ab", u"Abe", u"a-", u"かな"};
  FilterDatabase list;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string keyword = beginnings[random() % std::size(beginnings)] + randomText(random, 8);
    if (random() % 40 == 0) {
      while (keyword.size() < 60 + random() % 260) keyword += randomText(random, 6);
    }
    list.commands.push_back({keyword, u"p", u"", u""});
  }
  return list;
}

TEST(FuzzyScan, SearchEqualsThePlainSearchOnOneThreadAndOnSeveral) {
  std::mt19937 random(2024);
  const std::u16string texts[] = {u"e",   u"E",           u"ab",   u"AB", u"a-b", u"ee",
                                  u"eA1", u"か",          u"ナ漢", u"a_", u"1",   u"abeabeabeabe",
                                  u"zzz", u"aaaaaaaaaaaa"};
  for (int round = 0; round < 6; ++round) {
    CommandDatabase db;
    load(randomCommands(random, 300 + 700 * round), db);
    KeywordSearch one(ThreadUse{1, 1});
    KeywordSearch several(ThreadUse{4, 1});
    KeywordSearch uneven(ThreadUse{3, 97});
    std::vector<std::u16string> all(std::begin(texts), std::end(texts));
    for (int i = 0; i < 30; ++i) all.push_back(randomText(random, 4));
    for (const std::u16string& text : all) {
      for (const std::uint32_t limit : {1u, 3u, 10u, 60u}) {
        const std::vector<std::uint32_t> expected = plainSearch(db, text, limit);
        // The first search of a round builds the signatures, on four threads.
        ASSERT_EQ(several.search(db, text, limit), expected)
            << escapedAscii(text) << " K=" << limit;
        ASSERT_EQ(one.search(db, text, limit), expected) << escapedAscii(text) << " K=" << limit;
        ASSERT_EQ(uneven.search(db, text, limit), expected) << escapedAscii(text) << " K=" << limit;
      }
    }
  }
}

// The signatures follow commands added after the first search.
TEST(FuzzyScan, CommandsAddedAfterASearchAreFound) {
  std::mt19937 random(8);
  CommandDatabase db;
  load(randomCommands(random, 500), db);
  KeywordSearch search(ThreadUse{2, 1});
  search.search(db, u"x", 10);
  for (const char16_t* keyword : {u"Xylophone", u"a-xy", u"xx-yy", u"かなX"}) {
    db.addCommand({keyword, u"q", u"", u""});
    for (const std::u16string text : {u"x", u"xy", u"XY", u"ax"}) {
      ASSERT_EQ(search.search(db, text, 5), plainSearch(db, text, 5))
          << escapedAscii(keyword) << " / " << escapedAscii(text);
    }
  }
}

// After a load the index is built in pieces in the background; a search
// that comes before it is done, with no piece ready, some, or all, gives
// what the plain search gives, on one thread and on several, the folded
// stage included. Reloads, added commands and the end of the database or
// of the search while pieces are being built leave nothing behind.
class IndexRace : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(77);
    list_ = randomCommands(random, 3 * SearchIndex::kPieceCommands + 1000);
    load(list_, reference_);
    texts_ = {u"e",    u"ab",   u"AB", u"a-b", u"ee",   u"か",
              u"カナ", u"ナ漢", u"ａ", u"zzz", u"Abe1", u"かなe"};
    for (int i = 0; i < 6; ++i) texts_.push_back(randomText(random, 4));
    for (const std::u16string& text : texts_) {
      for (const std::uint32_t limit : kLimits)
        expected_.push_back(plainSearch(reference_, text, limit));
    }
  }

  void expectPlainResults(KeywordSearch& search, const CommandDatabase& db, const char* when) {
    for (std::size_t t = 0; t < texts_.size(); ++t) {
      for (std::size_t l = 0; l < std::size(kLimits); ++l) {
        ASSERT_EQ(search.search(db, texts_[t], kLimits[l]), expected_[t * std::size(kLimits) + l])
            << escapedAscii(texts_[t]) << " K=" << kLimits[l] << " " << when;
      }
    }
  }

  static constexpr std::uint32_t kLimits[] = {10, 60};
  FilterDatabase list_;
  CommandDatabase reference_;
  std::vector<std::u16string> texts_;
  std::vector<std::vector<std::uint32_t>> expected_;
};

// The builder's thread yields to a hold, so while the test holds it no
// piece is built: the searches read every keyword themselves.
TEST_F(IndexRace, SearchesBeforeAnyPieceIsBuiltThenWhileTheBuildGoesOn) {
  for (const ThreadUse use : {ThreadUse{1, 1}, ThreadUse{3, 1}}) {
    CommandDatabase db;
    load(list_, db);
    PartThreads builder(ThreadUse{1, 1, true});
    KeywordSearch search(use);
    {
      const PartThreads::Hold hold(builder);
      db.buildSearchIndex(builder);
      expectPlainResults(search, db, "with no piece built");
      ASSERT_TRUE(db.searchIndex().started());
      ASSERT_FALSE(db.searchIndex().pieceReady(0));
      ASSERT_FALSE(db.searchIndex().complete());
    }
    while (!db.searchIndex().complete()) expectPlainResults(search, db, "while pieces are built");
    expectPlainResults(search, db, "once the index is complete");
    EXPECT_EQ(db.keywordSignatures().size(), db.commandCount());
  }
}

TEST_F(IndexRace, SearchesRightAfterPrepareOnOneThreadAndOnSeveral) {
  for (const ThreadUse use : {ThreadUse{1, 1}, ThreadUse{4, 1}, ThreadUse{2, 1, true}}) {
    KeywordSearch search(use);
    CommandDatabase db;
    for (int round = 0; round < 3; ++round) {
      load(list_, db);  // the next load drops an index that may still be built
      search.prepare(db);
      expectPlainResults(search, db, "right after prepare");
    }
  }
}

TEST_F(IndexRace, ACommandAddedWhileTheIndexIsBuiltIsFound) {
  KeywordSearch search(ThreadUse{2, 1});
  CommandDatabase db;
  load(list_, db);
  search.prepare(db);
  // One that folds, and ones that do not, in front of the keywords that do:
  // those move up by one.
  for (const char16_t* keyword : {u"Zzzかな-ee", u"Ab-e", u"0zz"}) {
    db.addCommand({keyword, u"q", u"", u""});
    // The index followed the table: as one built afresh (a copy builds its own).
    const CommandDatabase rebuilt(db);
    const FoldedKeywords& kept = db.foldedKeywords();
    const FoldedKeywords& fresh = rebuilt.foldedKeywords();
    ASSERT_EQ(kept.commands(), fresh.commands()) << escapedAscii(keyword);
    for (std::size_t k = 0; k < kept.size(); ++k) ASSERT_EQ(kept.keyword(k), fresh.keyword(k)) << k;
    for (const std::u16string text : {u"zzz", u"ee", u"か", u"カナ", u"かなe", u"ナ"}) {
      for (const std::uint32_t limit : kLimits) {
        ASSERT_EQ(search.search(db, text, limit), plainSearch(db, text, limit))
            << escapedAscii(keyword) << " / " << escapedAscii(text) << " K=" << limit;
      }
    }
  }
}

// The database or the search that builds its index ends while pieces are
// being built: the other finds nothing half done.
TEST_F(IndexRace, TheDatabaseOrTheSearchMayEndWhilePiecesAreBuilt) {
  KeywordSearch search(ThreadUse{3, 1});
  for (int round = 0; round < 3; ++round) {
    CommandDatabase db;
    load(list_, db);
    search.prepare(db);
  }
  CommandDatabase db;
  load(list_, db);
  {
    KeywordSearch shortLived(ThreadUse{3, 1});
    shortLived.prepare(db);
  }
  expectPlainResults(search, db, "after the builder ended");
  EXPECT_EQ(db.keywordSignatures().size(), db.commandCount());
  expectPlainResults(search, db, "once the index is complete");
}

}  // namespace
