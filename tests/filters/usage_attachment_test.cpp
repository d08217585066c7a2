// The command order and the attachment of usages, as buildDatabase and the
// XML reader do them with sorted keys, searches from the last match and a
// hash of the list, against the plain reading of the rules: a stable sort
// by compareCommands, and for every usage a walk through the list to the
// first command that matches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <random>
#include <string>
#include <vector>

#include "filters/filter_database.h"
#include "filters/xml_exchange_format.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/value_conversion.h"

namespace {

bool matchesRule(const Command& command, const Command& description, MatchRule rule) {
  return rule == MatchRule::Keyword ? command.keyword == description.keyword
                                    : command == description;
}

FilterDatabase plainBuild(std::vector<Command> commands, std::vector<PendingHistoryEntry> pending,
                          MatchRule rule) {
  std::stable_sort(commands.begin(), commands.end(), commandLess);
  std::stable_sort(pending.begin(), pending.end(),
                   [](const PendingHistoryEntry& a, const PendingHistoryEntry& b) {
                     return commandLess(a.command, b.command);
                   });
  FilterDatabase db;
  db.commands = commands;
  for (const PendingHistoryEntry& entry : pending) {
    for (std::uint32_t i = 0; i < commands.size(); ++i) {
      if (matchesRule(commands[i], entry.command, rule)) {
        db.history.push_back({entry.text, i, entry.time});
        break;
      }
    }
  }
  return db;
}

// Keywords that differ only in case, fold onto each other (Ω and ω, Ａ and
// ａ) or share beginnings; few paths, so that identical commands occur.
std::u16string pick(std::mt19937& random, std::initializer_list<const char16_t*> choices) {
  return *(choices.begin() + random() % choices.size());
}

// With fewKeywords, hundreds of commands share each lowered keyword, as the
// common words of a real list do, and their paths share long beginnings.
Command randomCommand(std::mt19937& random, bool fewKeywords = false) {
  Command c;
  if (fewKeywords) {
    c.keyword = pick(random, {u"a", u"A", u"Ω", u"ω", u"ab"});
    c.path = pick(random, {u"C:/Program Files/Vendor/", u"C:/Program Files/Vendor/b", u""}) +
             pick(random, {u"", u"x", u"X", u"x/y"});
    c.args = pick(random, {u"", u"", u"-q", u"-q "});
    c.comment = pick(random, {u"", u"", u"note"});
    return c;
  }
  for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
    c.keyword += pick(
        random, {u"a", u"A", u"b", u"B", u"Ω", u"ω", u"Ａ", u"ａ", u"メモ", u"_", u"1", u"ab"});
  }
  c.path = pick(random, {u"", u"x", u"X", u"C:/a"});
  c.args = pick(random, {u"", u"", u"-q"});
  c.comment = pick(random, {u"", u"", u"note"});
  return c;
}

// Descriptions of commands of the list (as a file that the filters wrote
// holds them), of commands that are not in it, and for the keyword rule of
// keywords with other fields.
std::vector<PendingHistoryEntry> randomUsages(std::mt19937& random,
                                              const std::vector<Command>& commands,
                                              std::size_t count, MatchRule rule) {
  std::vector<PendingHistoryEntry> usages;
  for (std::size_t i = 0; i < count; ++i) {
    PendingHistoryEntry entry;
    entry.text = pick(random, {u"", u"a", u"ab", u"メ"});
    entry.time = random() % 50;
    entry.command = commands[random() % commands.size()];
    if (random() % 6 == 0) entry.command.path += u"?";  // matches nothing under all fields
    if (random() % 9 == 0) entry.command.keyword += u"!";
    if (rule == MatchRule::Keyword && random() % 3 == 0) {
      entry.command.path = pick(random, {u"", u"z", u"A"});
      entry.command.comment = pick(random, {u"", u"c"});
    }
    usages.push_back(entry);
  }
  return usages;
}

// In the order of their commands, as a file written by the filters has
// them, or with some out of that order.
void orderLikeAFile(std::vector<PendingHistoryEntry>& usages, std::mt19937& random, bool disturb) {
  std::stable_sort(usages.begin(), usages.end(),
                   [](const PendingHistoryEntry& a, const PendingHistoryEntry& b) {
                     return commandLess(a.command, b.command);
                   });
  if (disturb) {
    for (int i = 0; i < 5 && usages.size() > 1; ++i)
      std::swap(usages[random() % usages.size()], usages.back());
  }
}

TEST(UsageAttachment, BuildDatabaseFollowsThePlainRulesInEveryInputOrder) {
  std::mt19937 random(77);
  for (int round = 0; round < 60; ++round) {
    const MatchRule rule = round % 2 ? MatchRule::AllFields : MatchRule::Keyword;
    std::vector<Command> commands;
    const bool fewKeywords = round % 5 == 4;
    for (int i = 0, n = 1 + static_cast<int>(random() % (fewKeywords ? 2000 : 300)); i < n; ++i)
      commands.push_back(randomCommand(random, fewKeywords));
    std::vector<PendingHistoryEntry> usages = randomUsages(random, commands, random() % 400, rule);
    if (round % 3 != 0) orderLikeAFile(usages, random, round % 3 == 2);
    if (round % 4 == 0)
      std::stable_sort(commands.begin(), commands.end(), commandLess);  // a sorted list

    const FilterDatabase expected = plainBuild(commands, usages, rule);
    FilterDatabase db;
    db.history.push_back({u"old", 0, 0});
    buildDatabase(db, commands, usages, rule);
    ASSERT_EQ(db.commands, expected.commands) << "round " << round;
    ASSERT_EQ(db.history, expected.history) << "round " << round;
  }
}

std::u16string escaped(const std::u16string& s) {
  std::u16string out;
  for (const char16_t c : s) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::u16string commandAttributes(const Command& c) {
  return u" keyword=\"" + escaped(c.keyword) + u"\" path=\"" + escaped(c.path) + u"\" args=\"" +
         escaped(c.args) + u"\" comment=\"" + escaped(c.comment) + u"\"";
}

// An exchange file whose history names commands by any description, at
// 2001/09/09 01:46:40 UTC (stamp 1 000 000 000) and the nine seconds after.
std::string exchangeFile(const std::vector<Command>& commands,
                         const std::vector<PendingHistoryEntry>& usages) {
  std::u16string text =
      u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?>\n<CmdDB version=\"1.0\">\n<Command>\n";
  for (const Command& c : commands) text += u"<item" + commandAttributes(c) + u"></item>\n";
  text += u"</Command>\n<History>\n";
  for (const PendingHistoryEntry& u : usages) {
    const std::u16string second =
        u"4" + std::u16string(1, static_cast<char16_t>(u'0' + u.time % 10));
    text += u"<item keyword=\"" + escaped(u.text) + u"\" time=\"2001/09/09 01:46:" + second +
            u"\"><cmd_item" + commandAttributes(u.command) + u"></cmd_item></item>\n";
  }
  text += u"</History>\n</CmdDB>";
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

TEST(UsageAttachment, ExchangeFileReadsAsBuildDatabaseBuildsIt) {
  std::mt19937 random(31);
  for (int round = 0; round < 30; ++round) {
    std::vector<Command> commands;
    for (int i = 0, n = 1 + static_cast<int>(random() % 200); i < n; ++i)
      commands.push_back(randomCommand(random));
    std::vector<PendingHistoryEntry> usages =
        randomUsages(random, commands, random() % 300, MatchRule::AllFields);
    if (round % 2) orderLikeAFile(usages, random, round % 4 == 3);
    for (PendingHistoryEntry& u : usages) u.time = 1000000000 + u.time % 10;

    tansy::MemoryInputStream in(exchangeFile(commands, usages));
    FilterDatabase db;
    readXmlExchangeFile(in, db);
    const FilterDatabase expected = plainBuild(commands, usages, MatchRule::AllFields);
    ASSERT_EQ(db.commands, expected.commands) << "round " << round;
    ASSERT_EQ(db.history, expected.history) << "round " << round;
  }
}

// A list large enough for the usages in no order to be looked up in batches
// on other threads: the same history as buildDatabase gives, whether the
// usages come in no order, in the order of a file or as runs of one
// command; and a reading given up while batches are away leaves no thread
// behind (the sanitizers watch that).
TEST(UsageAttachment, UsagesLookedUpOnOtherThreadsAttachAsBuildDatabaseAttaches) {
  std::mt19937 random(5);
  for (const MatchRule rule : {MatchRule::AllFields, MatchRule::Keyword}) {
    for (int order = 0; order < 3; ++order) {
      std::vector<Command> commands;
      for (int i = 0; i < 12000; ++i) commands.push_back(randomCommand(random, i % 2 == 0));
      std::vector<PendingHistoryEntry> usages = randomUsages(random, commands, 30000, rule);
      if (rule == MatchRule::Keyword) {
        for (PendingHistoryEntry& u : usages) u.command = Command{u.command.keyword, u"", u"", u""};
      }
      if (order == 1) orderLikeAFile(usages, random, true);
      if (order == 2) {
        std::stable_sort(usages.begin(), usages.end(),
                         [](const PendingHistoryEntry& a, const PendingHistoryEntry& b) {
                           return a.command.keyword < b.command.keyword;
                         });
      }
      FilterDatabase expected;
      buildDatabase(expected, commands, usages, rule);

      FilterDatabase db;
      UsageAttacher attacher(db, commands, rule);
      for (const PendingHistoryEntry& u : usages) {
        if (rule == MatchRule::Keyword)
          attacher.addByKeyword(u.text, u.time, u.command.keyword);
        else
          attacher.add(u.text, u.time, u.command);
      }
      attacher.finish();
      ASSERT_EQ(db.commands, expected.commands);
      ASSERT_EQ(db.history.size(), expected.history.size()) << "order " << order;
      ASSERT_EQ(db.history, expected.history) << "order " << order;
    }
  }
  std::vector<Command> commands;
  for (int i = 0; i < 9000; ++i) commands.push_back(randomCommand(random));
  FilterDatabase db;
  UsageAttacher attacher(db, commands, MatchRule::AllFields);
  for (int i = 0; i < 20000; ++i) attacher.add(u"t", 1, commands[random() % commands.size()]);
}

// The work beside the usages sees the sorted commands; its failure comes out
// of finish(), and a reading that fails while it may run waits for it (the
// sanitizers would see a thread left reading freed commands). Small lists
// here run it at once; the round-trip test runs it on its thread.
TEST(UsageAttachment, WorkBesideTheUsagesSeesTheCommandsAndReportsItsFailure) {
  std::vector<Command> commands = {{u"b", u"p", u"", u""}, {u"A", u"q", u"", u""}};
  {
    FilterDatabase db;
    std::vector<std::u16string> seen;
    UsageAttacher attacher(db, commands, MatchRule::Keyword,
                           [&seen](const std::vector<Command>& sorted) {
                             for (const Command& c : sorted) seen.push_back(c.keyword);
                           });
    attacher.addByKeyword(u"x", 1, u"b");
    attacher.finish();
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"A", u"b"}));
    ASSERT_EQ(db.history.size(), 1u);
    EXPECT_EQ(db.history[0].command, 1u);
  }
  {
    FilterDatabase db;
    UsageAttacher attacher(db, commands, MatchRule::Keyword,
                           [](const std::vector<Command>&) { throw std::runtime_error("beside"); });
    EXPECT_THROW(attacher.finish(), std::runtime_error);
  }
  // A broken history after the commands: the reading fails while the work
  // may still run.
  std::atomic<int> calls{0};
  const std::u16string text =
      u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?>\n<CmdDB version=\"1.0\">\n<Command>\n"
      u"<item keyword=\"a\" path=\"p\" args=\"\" comment=\"\"></item>\n</Command>\n<History>\n"
      u"<item keyword=\"a\" time=\"2001/09/09 01:46:40\"><cmd_item keyword=\"a";
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  FilterDatabase db;
  tansy::MemoryInputStream in(bytes);
  EXPECT_THROW(readXmlExchangeFile(in, db,
                                   [&calls](const std::vector<Command>& sorted) {
                                     calls += static_cast<int>(sorted.size());
                                   }),
               tansy::Exception);
  EXPECT_EQ(calls.load(), 1);
}

// The same with a list large enough for the work to run on a thread of its
// own, and for the usages read so far to be looked up on others: a reading
// that fails waits for every one of them before it reports (the sanitizers
// would see threads left reading the freed commands).
TEST(UsageAttachment, AReadingThatFailsWaitsForTheThreadsBesideIt) {
  std::u16string text =
      u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?>\n<CmdDB version=\"1.0\">\n<Command>\n";
  constexpr int kCommands = 9000;
  for (int i = 0; i < kCommands; ++i) {
    const std::u16string n = tansy::decimalText(static_cast<std::uint64_t>(i));
    text += u"<item keyword=\"k" + n + u"\" path=\"p" + n + u"\" args=\"\" comment=\"\"></item>\n";
  }
  text += u"</Command>\n<History>\n";
  // Usages in no order, enough to fill batches, then one cut off.
  for (int i = 0; i < 20000; ++i) {
    const std::u16string n = tansy::decimalText(static_cast<std::uint64_t>((i * 7919) % kCommands));
    text += u"<item keyword=\"k\" time=\"2001/09/09 01:46:40\"><cmd_item keyword=\"k" + n +
            u"\" path=\"p" + n + u"\" args=\"\" comment=\"\"></cmd_item></item>\n";
  }
  text += u"<item keyword=\"a\" time=\"2001/09/09 01:46:40\"><cmd_item keyword=\"a";
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  std::atomic<int> calls{0};
  std::atomic<std::size_t> seen{0};
  FilterDatabase db;
  tansy::MemoryInputStream in(bytes);
  EXPECT_THROW(readXmlExchangeFile(in, db,
                                   [&](const std::vector<Command>& sorted) {
                                     ++calls;
                                     seen = sorted.size();
                                   }),
               tansy::Exception);
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(seen.load(), static_cast<std::size_t>(kCommands));
  EXPECT_TRUE(db.commands.empty()) << "a failed reading leaves the caller's database as it was";
}

}  // namespace
