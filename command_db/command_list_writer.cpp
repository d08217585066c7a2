#include "command_db/command_list_writer.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string_view>

#include <boost/numeric/conversion/cast.hpp>

#include "command_db/block_io.h"
#include "command_db/string_pool.h"
#include "utility/text/char_class.h"

namespace {

std::u16string_view upToNul(std::u16string_view s) { return s.substr(0, s.find(u'\0')); }

constexpr unsigned kFields = 5;  // in CommandRecord order

// The five strings of every command as the file stores them, string
// 5 * i + f being field f of command i, fetched from the commands
// themselves. Only the lowered keywords that differ from their keyword are
// kept, end to end in one buffer.
class CommandStrings final : public PoolSource {
 public:
  explicit CommandStrings(const std::vector<Command>& commands)
      : commands_(commands), cut_(commands.size(), 0), loweredStart_(commands.size() + 1, 0) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const Command& c = commands[i];
      const std::u16string* fields[] = {&c.keyword, &c.path, &c.args, &c.comment};
      for (unsigned f = 0; f < 4; ++f) {
        if (fields[f]->find(u'\0') != std::u16string::npos) cut_[i] |= 1u << f;
      }
      const std::u16string_view keyword = field(c.keyword, i, 0);
      const std::size_t start = lowered_.size();
      bool same = true;
      for (const char16_t u : keyword) {
        const char16_t lower = tansy::toLowerUnit(u);
        same = same && lower == u;
        lowered_.push_back(lower);
      }
      if (same) lowered_.resize(start);
      loweredStart_[i + 1] = boost::numeric_cast<std::uint32_t>(lowered_.size());
    }
  }

  std::size_t size() const override { return kFields * commands_.size(); }

  std::u16string_view at(std::size_t id) const override {
    const std::size_t i = id / kFields;
    const Command& c = commands_[i];
    switch (id % kFields) {
      case 0: return field(c.keyword, i, 0);
      case 1: {
        const std::size_t start = loweredStart_[i];
        const std::size_t length = loweredStart_[i + 1] - start;
        // Lower-casing keeps the length: no units kept means no unit changed.
        if (length == 0) return field(c.keyword, i, 0);
        return std::u16string_view(lowered_.data() + start, length);
      }
      case 2: return field(c.path, i, 1);
      case 3: return field(c.args, i, 2);
      default: return field(c.comment, i, 3);
    }
  }

 private:
  // The file cannot hold a NUL inside a string: it ends there.
  std::u16string_view field(const std::u16string& s, std::size_t i, unsigned f) const {
    return (cut_[i] >> f & 1u) ? upToNul(s) : std::u16string_view(s);
  }

  const std::vector<Command>& commands_;
  std::vector<unsigned char> cut_;  // bit f: field f holds a NUL
  std::u16string lowered_;
  std::vector<std::uint32_t> loweredStart_;
};

class UsageTexts final : public PoolSource {
 public:
  explicit UsageTexts(const std::vector<ListedUsage>& history) : history_(history) {}
  std::size_t size() const override { return history_.size(); }
  std::u16string_view at(std::size_t i) const override { return upToNul(history_[i].text); }

 private:
  const std::vector<ListedUsage>& history_;
};

// The table in file order; newIndex receives the table index of every
// command of the list.
std::vector<CommandRecord> commandTable(const std::vector<std::uint32_t>& offsets, std::size_t n,
                                        std::vector<std::uint32_t>& newIndex) {
  auto record = [&](std::uint32_t i) {
    const std::uint32_t* o = &offsets[kFields * i];
    return CommandRecord{o[0], o[1], o[2], o[3], o[4]};
  };
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return recordLess(record(a), record(b)); });
  std::vector<CommandRecord> table(n);
  newIndex.assign(n, 0);
  for (std::uint32_t i = 0; i < n; ++i) {
    table[i] = record(order[i]);
    newIndex[order[i]] = i;
  }
  return table;
}

// The records by text and, for one text, newest first (stably), keeping of
// each (text, command) pair only the first: the newest usage, and of equally
// new ones the first in the list. Two records of one pair would stand next
// to each other once a reader sorts them by command, which the strict
// reading refuses; lists get them from commands that share a keyword in
// ver 0.1 or from identical commands in XML, whose usages all attach to the
// first of them.
std::vector<HistoryRecord> historyTable(const std::vector<ListedUsage>& history,
                                        const std::vector<std::uint32_t>& textOffsets,
                                        const std::vector<std::uint32_t>& newIndex) {
  std::vector<HistoryRecord> records(history.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i] = HistoryRecord{textOffsets[i], newIndex[history[i].command], history[i].time};
  }
  std::stable_sort(records.begin(), records.end(), [](const HistoryRecord& a, const HistoryRecord& b) {
    return a.text != b.text ? a.text < b.text : a.time > b.time;
  });
  // lastText[c]: the text of the last kept record of command c. No text
  // offset reaches the largest value, as every string takes a NUL after it.
  std::vector<std::uint32_t> lastText(newIndex.size(), std::numeric_limits<std::uint32_t>::max());
  std::size_t kept = 0;
  for (const HistoryRecord& r : records) {
    if (lastText[r.command] == r.text) continue;
    lastText[r.command] = r.text;
    records[kept++] = r;
  }
  records.resize(kept);
  return records;
}

}  // namespace

void writeCommandList(const CommandList& list, tansy::OutputStream& out) {
  const std::size_t n = list.commands.size();
  for (const ListedUsage& u : list.history) {
    if (u.command >= n) throw std::out_of_range("a usage names no command of the list");
  }

  // The command part first, so that its temporaries are gone before the
  // history is laid out.
  std::vector<std::uint32_t> newIndex;
  {
    const CommandStrings strings(list.commands);
    PoolLayout layout(strings);
    const std::vector<CommandRecord> table = commandTable(layout.releaseOffsets(), n, newIndex);
    writeCount(out, 1);
    writeCount(out, boost::numeric_cast<std::uint32_t>(n));
    writeCount(out, layout.size());
    writeCommandRecords(out, table);
    writePoolUnits(out, layout, strings);
  }

  const UsageTexts texts(list.history);
  PoolLayout layout(texts);
  const std::vector<HistoryRecord> history = historyTable(list.history, layout.releaseOffsets(), newIndex);
  writeCount(out, boost::numeric_cast<std::uint32_t>(history.size()));
  writeCount(out, layout.size());
  writeHistoryRecords(out, history);
  writePoolUnits(out, layout, texts);
  out.flush();
}
