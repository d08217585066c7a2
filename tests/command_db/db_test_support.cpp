#include "tests/command_db/db_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "command_db/database_file_writer.h"
#include "tests/support/utf16_bytes.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/char_class.h"

namespace db_test {

namespace {

// The string starts of a pool, checking that it is sorted, free of repeats
// and NUL-terminated.
std::set<std::uint32_t> checkedStarts(const StringPool& pool, const char* name) {
  std::set<std::uint32_t> starts;
  EXPECT_TRUE(pool.endsWithNul()) << name;
  std::u16string_view previous;
  for (std::uint32_t offset = 0; offset < pool.size();) {
    const std::u16string_view s = pool.at(offset);
    if (!starts.empty()) {
      EXPECT_LT(previous, s) << name << " unsorted or repeated at " << offset;
    }
    starts.insert(offset);
    previous = s;
    offset += static_cast<std::uint32_t>(s.size() + 1);
  }
  return starts;
}

}  // namespace

void expectInvariants(const CommandDatabase& db) {
  const DatabaseTables& t = db.tables();
  const auto commandStarts = checkedStarts(t.commandPool, "command pool");
  for (std::uint32_t i = 0; i < t.commands.size(); ++i) {
    const CommandRecord& r = t.commands[i];
    for (const std::uint32_t offset : {r.keyword, r.lowerKeyword, r.path, r.args, r.comment}) {
      EXPECT_EQ(commandStarts.count(offset), 1u) << "command " << i << " offset " << offset;
    }
    EXPECT_EQ(db.lowerKeyword(i), tansy::toLowerCopy(db.keyword(i))) << i;
    if (i > 0) {
      EXPECT_FALSE(recordLess(r, t.commands[i - 1])) << "table order at " << i;
    }
  }
  const auto historyStarts = checkedStarts(t.historyPool, "history pool");
  std::set<std::pair<std::u16string, std::uint32_t>> pairs;
  for (std::uint32_t i = 0; i < t.history.size(); ++i) {
    const HistoryRecord& h = t.history[i];
    EXPECT_EQ(historyStarts.count(h.text), 1u) << "history " << i;
    EXPECT_LT(h.command, t.commands.size()) << "history " << i;
    EXPECT_TRUE(pairs.emplace(std::u16string(db.historyText(i)), h.command).second)
        << "repeated pair " << i;
    if (i > 0) {
      const auto& p = t.history[i - 1];
      EXPECT_LE(db.historyText(i - 1), db.historyText(i)) << "history order at " << i;
      if (p.text == h.text) {
        EXPECT_GT(p.time, h.time) << "newest first at " << i;
      }
    }
  }
  for (const auto& group : db.pendingHistory()) {
    std::set<std::uint32_t> commands;
    for (std::size_t k = 0; k < group.second.size(); ++k) {
      EXPECT_LT(group.second[k].command, t.commands.size());
      EXPECT_TRUE(commands.insert(group.second[k].command).second) << "repeated pending entry";
      if (k > 0) {
        EXPECT_GT(group.second[k - 1].time, group.second[k].time) << "pending newest first";
      }
      EXPECT_LE(group.second[k].time, db.lastTime());
    }
  }
  EXPECT_EQ(db.keywordSignatures().size(), t.commands.size());
}

std::uint32_t indexOf(const CommandDatabase& db, std::u16string_view keyword) {
  std::uint32_t found = db.commandCount();
  for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
    if (db.keyword(i) == keyword) {
      EXPECT_EQ(found, db.commandCount()) << "keyword not unique: " << escapedAscii(keyword);
      found = i;
    }
  }
  EXPECT_LT(found, db.commandCount()) << "no command " << escapedAscii(keyword);
  return found;
}

FileBytes& FileBytes::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(v >> (8 * i)));
  return *this;
}

FileBytes& FileBytes::units(std::u16string_view s) {
  bytes_ += test_support::utf16le(s);
  return *this;
}

FileBytes& FileBytes::pool(std::initializer_list<std::u16string_view> strings) {
  for (const auto s : strings) units(s).units(std::u16string_view(u"\0", 1));
  return *this;
}

std::string escapedAscii(std::u16string_view s) {
  std::string out;
  for (const char16_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
  }
  return out;
}

std::string sampleFile() {
  ManualClock time;
  CommandDatabase db(time.clock());
  db.addCommand({u"Notepad", u"C:/Windows/notepad.exe", u"", u"テキスト"});
  db.addCommand({u"calc", u"calc.exe", u"/x", u""});
  db.recordUsage(u"no", indexOf(db, u"Notepad"));
  db.recordUsage(u"c", indexOf(db, u"calc"));
  tansy::MemoryOutputStream out;
  writeDatabaseFile(db, out);
  return out.bytes();
}

}  // namespace db_test
