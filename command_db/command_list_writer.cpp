#include "command_db/command_list_writer.h"

#include <algorithm>
#include <boost/numeric/conversion/cast.hpp>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "command_db/block_io.h"
#include "command_db/record_sort.h"
#include "command_db/string_pool.h"
#include "utility/text/char_class.h"

namespace {

std::u16string_view upToNul(std::u16string_view s) { return s.substr(0, s.find(u'\0')); }

// Whether s holds a NUL, four units at a time (a 16-bit lane of x is zero
// when the borrow of x - 1 reaches its top bit while that bit was clear).
bool holdsNul(std::u16string_view s) {
  const char16_t* p = s.data();
  std::size_t n = s.size();
  for (; n >= 4; p += 4, n -= 4) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    if (((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull) != 0) return true;
  }
  for (; n > 0; ++p, --n) {
    if (*p == u'\0') return true;
  }
  return false;
}

// toLowerUnit, with ASCII (where only A to Z change) spared the table.
char16_t lowerUnit(char16_t u) {
  if (u < 0x80) return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
  return tansy::toLowerUnit(u);
}

constexpr unsigned kFields = 5;  // in CommandRecord order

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
  std::vector<CommandRecord> records(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t* o = &offsets[kFields * i];
    records[i] = CommandRecord{o[0], o[1], o[2], o[3], o[4]};
  }
  const std::vector<std::uint32_t> order = tableOrder(records);
  std::vector<CommandRecord> table(n);
  newIndex.assign(n, 0);
  for (std::uint32_t i = 0; i < n; ++i) {
    table[i] = records[order[i]];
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
                                        const PoolLayout& texts,
                                        const std::vector<std::uint32_t>& newIndex) {
  // By text in linear time, counting by the rank of each text among the
  // distinct ones: the usages of one text keep their list order and are then
  // put newest first, stably (a text has few usages).
  struct Ranked {
    HistoryRecord record;
    std::uint32_t rank;
  };
  std::vector<Ranked> ranked(history.size());
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    ranked[i] =
        Ranked{HistoryRecord{texts.offsets()[i], newIndex[history[i].command], history[i].time},
               texts.ranks()[i]};
  }
  stableSortByIndex(ranked, texts.distinct().size(), [](const Ranked& r) { return r.rank; });
  for (std::size_t i = 0; i < ranked.size();) {
    std::size_t end = i + 1;
    while (end < ranked.size() && ranked[end].rank == ranked[i].rank) ++end;
    if (end - i > 1) {
      std::stable_sort(
          ranked.begin() + i, ranked.begin() + end,
          [](const Ranked& a, const Ranked& b) { return a.record.time > b.record.time; });
    }
    i = end;
  }
  std::vector<HistoryRecord> records(ranked.size());
  for (std::size_t i = 0; i < records.size(); ++i) records[i] = ranked[i].record;
  ranked = std::vector<Ranked>();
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

// Named rather than unnamed: the command part's layout, a type of the
// header, holds one.
namespace command_part_detail {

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
        if (holdsNul(*fields[f])) cut_[i] |= 1u << f;
      }
      // Most keywords are lower case already and take nothing here.
      const std::u16string_view keyword = field(c.keyword, i, 0);
      const auto changed = std::find_if(keyword.begin(), keyword.end(),
                                        [](char16_t u) { return lowerUnit(u) != u; });
      if (changed != keyword.end()) {
        for (const char16_t u : keyword) lowered_.push_back(lowerUnit(u));
      }
      loweredStart_[i + 1] = boost::numeric_cast<std::uint32_t>(lowered_.size());
    }
  }

  std::size_t size() const override { return kFields * commands_.size(); }

  std::u16string_view at(std::size_t id) const override {
    const std::size_t i = id / kFields;
    const Command& c = commands_[i];
    switch (id % kFields) {
      case 0:
        return field(c.keyword, i, 0);
      case 1: {
        const std::size_t start = loweredStart_[i];
        const std::size_t length = loweredStart_[i + 1] - start;
        // Lower-casing keeps the length: no units kept means no unit changed.
        if (length == 0) return field(c.keyword, i, 0);
        return std::u16string_view(lowered_.data() + start, length);
      }
      case 2:
        return field(c.path, i, 1);
      case 3:
        return field(c.args, i, 2);
      default:
        return field(c.comment, i, 3);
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

}  // namespace command_part_detail

// The pool points into the commands' strings and into the lowered keywords
// that the strings keep; the strings read the commands themselves only while
// the pool is laid out (the vector that held the commands then may have been
// moved from since: its elements, which the pool points into, went along).
struct CommandPart::Layout {
  explicit Layout(const std::vector<Command>& commands)
      : of(commands.data()),
        strings(commands),
        pool(strings),
        table(commandTable(pool.offsets(), commands.size(), newIndex)) {}

  const Command* of;
  const command_part_detail::CommandStrings strings;
  const PoolLayout pool;
  std::vector<std::uint32_t> newIndex;
  const std::vector<CommandRecord> table;
};

CommandPart::CommandPart(const std::vector<Command>& commands)
    : layout_(std::make_unique<Layout>(commands)) {}
CommandPart::~CommandPart() = default;
CommandPart::CommandPart(CommandPart&&) noexcept = default;
CommandPart& CommandPart::operator=(CommandPart&&) noexcept = default;

bool CommandPart::isOf(const std::vector<Command>& commands) const {
  return layout_ != nullptr && layout_->of == commands.data() &&
         layout_->table.size() == commands.size();
}

void writeCommandList(const FilterDatabase& list, tansy::OutputStream& out) {
  writeCommandList(list, CommandPart(list.commands), out);
}

void writeCommandList(const FilterDatabase& list, CommandPart part, tansy::OutputStream& out) {
  const std::size_t n = list.commands.size();
  for (const ListedUsage& u : list.history) {
    if (u.command >= n) throw std::out_of_range("a usage names no command of the list");
  }
  if (!part.isOf(list.commands)) part = CommandPart(list.commands);

  // The command part first, so that its temporaries are gone before the
  // history is laid out.
  std::vector<std::uint32_t> newIndex;
  {
    const CommandPart::Layout& layout = *part.layout_;
    writeCount(out, 1);
    writeCount(out, boost::numeric_cast<std::uint32_t>(n));
    writeCount(out, layout.pool.size());
    writeCommandRecords(out, layout.table);
    writePoolUnits(out, layout.pool);
    newIndex = std::move(part.layout_->newIndex);
    part.layout_.reset();
  }

  const UsageTexts texts(list.history);
  PoolLayout layout(texts, true);
  const std::vector<HistoryRecord> history = historyTable(list.history, layout, newIndex);
  writeCount(out, boost::numeric_cast<std::uint32_t>(history.size()));
  writeCount(out, layout.size());
  writeHistoryRecords(out, history);
  writePoolUnits(out, layout);
  out.flush();
}
