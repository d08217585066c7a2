#include <gtest/gtest.h>

#include <random>
#include <string>

#include "command_db/fuzzy_match.h"
#include "tests/command_db/db_test_support.h"
#include "tests/command_db/fuzzy_visitor.h"
#include "utility/text/char_class.h"

namespace {

std::optional<FuzzyKeys> fast(std::u16string_view keyword, std::u16string_view text) {
  FuzzyMatcher matcher;
  FuzzyKeys keys;
  if (!matcher.evaluate(keyword, text, keys)) return std::nullopt;
  return keys;
}

struct KeyCase {
  std::u16string keyword;  // lower-cased
  std::u16string text;
  bool matches;
  FuzzyKeys keys;
};

const KeyCase kKeyCases[] = {
    {u"my-song", u"ms", true, {0, 0, 0}},  // word starts 0 and 3, both begin runs
    {u"desk", u"dk", true, {0, 0, 0}},
    {u"docker-kit", u"dk", true, {1, 0, 0}},  // leftmost misses 7; d(0) k(7) is never tried
    {u"notepad", u"e", true, {1, 1, 3}},      // one character: run value 1
    {u"ab", u"abc", false, {}},               // shorter than the text
    {u"abc", u"", false, {}},
    {u"abc", u"ca", false, {}},
    {u"abac", u"ab", true, {0, 2, 0}},
    {u"a-ba-b", u"ab", true, {1, 0, 0}},  // word start 5 missed
    {u"x1y", u"1", true, {2, 1, 1}},      // a digit after letters starts a word
    {u"かな", u"な", true, {0, 1, 1}},    // kana are neither case: no word starts
};

TEST(FuzzyMatch, KeysOfKnownCases) {
  for (const KeyCase& c : kKeyCases) {
    const auto keys = fast(c.keyword, c.text);
    ASSERT_EQ(keys.has_value(), c.matches)
        << db_test::escapedAscii(c.keyword) << " / " << db_test::escapedAscii(c.text);
    if (!c.matches) continue;
    EXPECT_EQ(*keys, c.keys) << db_test::escapedAscii(c.keyword) << " / "
                             << db_test::escapedAscii(c.text);
    const auto slow = visitMatchings(c.keyword, c.text);
    ASSERT_TRUE(slow.has_value());
    EXPECT_EQ(slow->keys, *keys) << db_test::escapedAscii(c.keyword) << " / "
                                 << db_test::escapedAscii(c.text);
  }
}

TEST(FuzzyMatch, VisitorStepsThroughTheRightmostLimits) {
  // With "latest = leave room for the rest by count", b at 1 could move to 3
  // and then find no b: the limit is the rightmost matching.
  const auto slow = visitMatchings(u"abac", u"ab");
  ASSERT_TRUE(slow.has_value());
  EXPECT_EQ(slow->matchingsVisited, 1u);
  EXPECT_EQ(visitMatchings(u"aab", u"ab")->matchingsVisited, 2u);
}

// 40 identical letters and 10 of them: about 850 million matchings to visit,
// but the keys come at once.
TEST(FuzzyMatch, RepeatedLettersAreEvaluatedWithoutVisiting) {
  const auto keys = fast(std::u16string(40, u'a'), std::u16string(10, u'a'));
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(*keys, (FuzzyKeys{0, 10, 0}));
  const auto split = fast(u"a" + std::u16string(38, u'-') + u"a", u"aa");
  EXPECT_EQ(*split, (FuzzyKeys{0, 0, 0}));
}

// The fast evaluation against the visitor on many small random keywords
// over letters of both cases, digits and separators. Half of the keywords
// keep their capitals, so that the word starts of a capital after a small
// letter, and of a small letter after a capital, are pinned too.
TEST(FuzzyMatch, AgreesWithTheVisitorOnRandomInputs) {
  std::mt19937 random(20240601);
  const std::u16string alphabet = u"abAB1-_ ";
  int matched = 0;
  for (int round = 0; round < 40000; ++round) {
    std::u16string keyword;
    const int m = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < m; ++i) keyword += alphabet[random() % alphabet.size()];
    const bool keepCapitals = round % 2 == 1;
    if (!keepCapitals) keyword = tansy::toLowerCopy(keyword);
    std::u16string text;
    if (random() % 4 == 0 || keyword.empty()) {
      const int n = std::uniform_int_distribution<int>(1, 5)(random);
      for (int i = 0; i < n; ++i) text += alphabet[random() % 5];
      if (!keepCapitals) text = tansy::toLowerCopy(text);
    } else {
      for (const char16_t c : keyword) {
        if (random() % 3 == 0) text += c;
      }
    }
    const auto slow = visitMatchings(keyword, text);
    const auto keys = fast(keyword, text);
    ASSERT_EQ(keys.has_value(), slow.has_value())
        << db_test::escapedAscii(keyword) << " / " << db_test::escapedAscii(text);
    if (!keys) continue;
    ++matched;
    ASSERT_EQ(*keys, slow->keys) << db_test::escapedAscii(keyword) << " / "
                                 << db_test::escapedAscii(text) << ": " << keys->missedWordStarts
                                 << "," << keys->runValue << "," << keys->firstPosition << " vs "
                                 << slow->keys.missedWordStarts << "," << slow->keys.runValue << ","
                                 << slow->keys.firstPosition;
  }
  EXPECT_GT(matched, 20000);
}

TEST(FuzzyMatch, WordStarts) {
  const std::u16string k = u"aB9-x_Yz";  // a B 9 x Y start words; z after Y does not
  std::u16string starts;
  for (std::size_t i = 0; i < k.size(); ++i) starts += isWordStart(k, i) ? u'^' : u'.';
  EXPECT_EQ(starts, u"^^^.^.^.");
}

}  // namespace
