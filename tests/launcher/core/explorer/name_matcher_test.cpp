// The name matcher against a literal enumeration of every matching: known
// cases, the preparation of names, tens of thousands of random names and
// paths, and patterns whose enumeration would never end.
#include "launcher/core/explorer/name_matcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "tests/launcher/core/explorer/matching_enumerator.h"
#include "tests/support/temp_dir.h"

namespace {

std::optional<MatchScore> fastScore(const LiteralText& text, std::u16string_view pattern) {
  NameMatcher matcher;
  MatchScore score;
  if (!matcher.match(text.units, text.wordStarts.data(), pattern, score)) return std::nullopt;
  return score;
}

std::string describe(const std::optional<MatchScore>& score) {
  if (!score) return "no match";
  return "(" + std::to_string(score->offStartRuns) + ", " + std::to_string(score->firstRunLength) +
         ", " + std::to_string(score->firstPosition) + ")";
}

struct ScoreCase {
  std::vector<std::u16string> names;  // one name, or the names of a relative path
  std::u16string pattern;
  std::optional<MatchScore> score;
};

const ScoreCase kScoreCases[] = {
    {{u"Alpha"}, u"al", MatchScore{0, 2, 0}},
    {{u"myDocs"}, u"md", MatchScore{0, 1, 0}},  // D starts a word, o after it does not
    {{u"readme"}, u"me", MatchScore{1, 2, 4}},  // m is inside a word
    {{u"xa-a"}, u"a", MatchScore{0, 1, 3}},     // the later a starts a word
    {{u"file10"}, u"10", MatchScore{0, 2, 4}},  // a digit after letters starts a word
    {{u"aaa"}, u"aa", MatchScore{0, 2, 0}},
    {{u"ab"}, u"abc", std::nullopt},  // longer than the name
    {{u"abc"}, u"", std::nullopt},
    {{u"abc"}, u"ca", std::nullopt},
    {{u"Ärger"}, u"är", std::nullopt},  // only A to Z are mapped
    {{u"ärger"}, u"är", MatchScore{0, 2, 0}},
    {{u"Alpha", u"Gamma", u"delta.doc"}, u"gd", MatchScore{0, 1, 6}},
    {{u"ab", u"cd"}, u"b/c", MatchScore{1, 3, 1}},  // "/" starts a word, b does not
    // Equal off-start runs: the smaller first position wins over a longer
    // first run further on.
    {{u"yab_c_xabc"}, u"abc", MatchScore{1, 2, 1}},
};

TEST(NameMatcher, ScoresOfKnownCases) {
  for (const ScoreCase& c : kScoreCases) {
    const LiteralText text = literalPreparePath(c.names);
    const std::string label =
        test_support::toUtf8(text.units) + " / " + test_support::toUtf8(c.pattern);
    EXPECT_EQ(describe(fastScore(text, c.pattern)), describe(c.score)) << label;
    const auto slow = enumerateMatchings(text, c.pattern);
    EXPECT_EQ(describe(slow ? std::optional<MatchScore>(slow->score) : std::nullopt),
              describe(c.score))
        << "enumeration: " << label;
  }
}

TEST(NameMatcher, PreparesNamesByTheWordRules) {
  for (const std::u16string name : {u"aB9-x_Yz", u"HTMLFile", u"日本Go", u"x.Tar.GZ", u"-a"}) {
    PreparedText prepared;
    prepared.appendName(name);
    const LiteralText literal = literalPrepare(name);
    EXPECT_EQ(prepared.units(), literal.units);
    std::u16string flags;
    std::u16string expected;
    for (std::size_t i = 0; i < name.size(); ++i) {
      flags += prepared.wordStarts()[i] ? u'^' : u'.';
      expected += literal.wordStarts[i] ? u'^' : u'.';
    }
    EXPECT_EQ(flags, expected) << test_support::toUtf8(name);
  }
  PreparedText marks;
  marks.appendName(u"aB9-x_Yz");
  std::u16string flags;
  for (std::size_t i = 0; i < marks.size(); ++i) flags += marks.wordStarts()[i] ? u'^' : u'.';
  EXPECT_EQ(flags, u"^^^.^.^.") << "a B 9 x Y start words; - and _ never do; z after Y does not";
}

// Random names and relative paths over a small alphabet with both cases,
// digits and separators; patterns drawn from the text or at random.
TEST(NameMatcher, AgreesWithTheEnumerationOnRandomInputs) {
  std::mt19937 random(20240612);
  const std::u16string alphabet = u"abAB1-_. ";
  const std::u16string patternAlphabet = u"ab1-/";
  auto randomName = [&](int longest) {
    std::u16string name;
    const int length = std::uniform_int_distribution<int>(1, longest)(random);
    for (int i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
    return name;
  };
  int matched = 0;
  for (int round = 0; round < 60000; ++round) {
    std::vector<std::u16string> names;
    const int parts = random() % 3 == 0 ? std::uniform_int_distribution<int>(2, 3)(random) : 1;
    for (int i = 0; i < parts; ++i) names.push_back(randomName(parts == 1 ? 12 : 5));
    const LiteralText text = literalPreparePath(names);

    std::u16string pattern;
    if (random() % 4 == 0) {
      const int length = std::uniform_int_distribution<int>(1, 5)(random);
      for (int i = 0; i < length; ++i) {
        pattern += patternAlphabet[random() % patternAlphabet.size()];
      }
    } else {
      for (const char16_t c : text.units) {
        if (random() % 3 == 0) pattern += c;
      }
    }
    if (pattern.size() > 8) pattern.resize(8);

    // The search's own preparation gives the same text.
    PreparedText prepared;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) prepared.appendSeparator();
      prepared.appendName(names[i]);
    }
    ASSERT_EQ(prepared.units(), text.units);
    ASSERT_TRUE(std::equal(text.wordStarts.begin(), text.wordStarts.end(), prepared.wordStarts()));

    const auto slow = enumerateMatchings(text, pattern);
    const auto fast = fastScore(text, pattern);
    ASSERT_EQ(describe(fast),
              describe(slow ? std::optional<MatchScore>(slow->score) : std::nullopt))
        << test_support::toUtf8(text.units) << " / " << test_support::toUtf8(pattern);
    if (fast) ++matched;
  }
  EXPECT_GT(matched, 30000);
}

// A pattern of repeated letters against a path of many of them where no
// matching is free of off-start runs: the enumeration would visit about
// 10^11 matchings; the matcher answers at once.
TEST(NameMatcher, RepeatedLettersWithoutAFreeMatchingCostNoEnumeration) {
  const LiteralText text =
      literalPreparePath({u"b" + std::u16string(40, u'a'), u"c" + std::u16string(20, u'a')});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(describe(fastScore(text, std::u16string(20, u'a'))), describe(MatchScore{1, 20, 1}));
  EXPECT_EQ(describe(fastScore(text, std::u16string(30, u'a') + u"/c")),
            describe(MatchScore{1, 30, 1}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

  // Small enough to enumerate: the same shape agrees.
  const LiteralText small =
      literalPreparePath({u"b" + std::u16string(12, u'a'), u"c" + std::u16string(6, u'a')});
  const auto slow = enumerateMatchings(small, u"aaaaaa");
  ASSERT_TRUE(slow.has_value());
  EXPECT_GT(slow->matchingsVisited, 10000u);
  EXPECT_EQ(describe(fastScore(small, u"aaaaaa")), describe(slow->score));
}

TEST(NameMatcher, LeftmostTakenContinuesAcrossParts) {
  EXPECT_EQ(NameMatcher::leftmostTaken(u"alpha/", u"apx"), 2u);
  EXPECT_EQ(NameMatcher::leftmostTaken(u"box", u"apx", 2), 3u);
  EXPECT_EQ(NameMatcher::leftmostTaken(u"", u"apx", 1), 1u);
}

}  // namespace
