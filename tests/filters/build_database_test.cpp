// buildDatabase, through which the readers of ver 0.1, XML and the keyword
// file hand over what they read.
#include <gtest/gtest.h>

#include <vector>

#include "filters/filter_database.h"

TEST(BuildDatabase, SortsStablyAndAttachesToTheFirstMatch) {
  const std::vector<Command> commands = {
      {u"b", u"2", u"", u""}, {u"B", u"1", u"", u""}, {u"b", u"1", u"", u""},
      {u"a", u"", u"", u""},  {u"b", u"1", u"", u""},
  };
  const std::vector<PendingHistoryEntry> pending = {
      {u"t1", 1, {u"b", u"", u"", u""}},
      {u"t2", 2, {u"B", u"", u"", u""}},
      {u"t3", 3, {u"zz", u"", u"", u""}},
      {u"t4", 4, {u"a", u"", u"", u""}},
  };
  FilterDatabase db;
  db.history = {{u"old", 0, 0}};
  buildDatabase(db, commands, pending, MatchRule::Keyword);
  ASSERT_EQ(db.commands.size(), 5u);
  const std::vector<Command> sorted = {commands[3], commands[1], commands[2], commands[4],
                                       commands[0]};
  EXPECT_EQ(db.commands, sorted);
  // In the command order of their descriptions: a, B, b; zz matches nothing.
  const std::vector<ListedUsage> history = {{u"t4", 0, 4}, {u"t2", 1, 2}, {u"t1", 2, 1}};
  EXPECT_EQ(db.history, history);

  buildDatabase(db, commands,
                {{u"full", 9, {u"b", u"1", u"", u""}}, {u"none", 9, {u"b", u"3", u"", u""}}},
                MatchRule::AllFields);
  EXPECT_EQ(db.history, (std::vector<ListedUsage>{{u"full", 2, 9}}));
}
