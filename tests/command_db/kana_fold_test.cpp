#include <gtest/gtest.h>

#include <string>

#include "command_db/kana_fold.h"

namespace {

TEST(KanaFold, FoldsWidthAndKanaKindOnly) {
  const struct {
    std::u16string text;
    std::u16string folded;
  } cases[] = {
      {u"めもちょう", u"メモチョウ"},
      {u"ゝゞ", u"ヽヾ"},
      {u"ﾒﾓ", u"メモ"},
      {u"ｶﾞｷﾞｸﾞ", u"ガギグ"},
      {u"ﾊﾟﾋﾟ", u"パピ"},
      {u"ｳﾞ", u"ヴ"},
      {u"ﾜﾞ", u"ヷ"},
      {u"ｱﾞ", u"ア゛"},  // no combined form: the spacing mark
      {u"ﾞﾟ", u"゛゜"},  // marks alone
      {u"｡｢｣､･ｰ", u"。「」、・ー"},
      {u"ｎｏｔｅ", u"note"},
      {u"ＡＢＣ！～", u"ABC!~"},
      {u"a　b", u"a b"},  // the ideographic space
      {u"notepad", u"notepad"},
      {u"漢字ガ", u"漢字ガ"},
      {u"ガ\uFF9E", u"ガ\u309B"},  // a full-width base keeps its own form
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(foldKana(c.text), c.folded) << testing::PrintToString(c.text);
    EXPECT_EQ(foldChanges(c.text), c.folded != c.text) << testing::PrintToString(c.text);
  }
}

}  // namespace
