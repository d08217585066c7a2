#include "command_db/command_list_writer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include <boost/numeric/conversion/cast.hpp>

#include "command_db/block_io.h"
#include "command_db/string_pool.h"
#include "utility/text/char_class.h"

namespace {

std::u16string_view upToNul(std::u16string_view s) { return s.substr(0, s.find(u'\0')); }

}  // namespace

void writeCommandList(const CommandList& list, tansy::OutputStream& out) {
  const std::size_t n = list.commands.size();
  std::vector<std::u16string> lowered(n);
  std::vector<std::u16string_view> strings;
  strings.reserve(5 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const Command& c = list.commands[i];
    lowered[i] = tansy::toLowerCopy(upToNul(c.keyword));
    strings.insert(strings.end(), {upToNul(c.keyword), lowered[i], upToNul(c.path), upToNul(c.args),
                                   upToNul(c.comment)});
  }
  std::vector<std::uint32_t> offsets;
  const StringPool commandPool = StringPool::build(strings, offsets);
  std::vector<CommandRecord> records(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t* o = &offsets[5 * i];
    records[i] = CommandRecord{o[0], o[1], o[2], o[3], o[4]};
  }
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return recordLess(records[a], records[b]); });
  std::vector<CommandRecord> table(n);
  std::vector<std::uint32_t> newIndex(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    table[i] = records[order[i]];
    newIndex[order[i]] = i;
  }

  std::vector<std::u16string_view> texts;
  texts.reserve(list.history.size());
  for (const auto& u : list.history) texts.push_back(upToNul(u.text));
  const StringPool historyPool = StringPool::build(texts, offsets);
  std::vector<HistoryRecord> history(list.history.size());
  for (std::size_t i = 0; i < history.size(); ++i) {
    history[i] = HistoryRecord{offsets[i], newIndex.at(list.history[i].command), list.history[i].time};
  }
  std::stable_sort(history.begin(), history.end(), [](const HistoryRecord& a, const HistoryRecord& b) {
    return a.text != b.text ? a.text < b.text : a.time > b.time;
  });

  writeCount(out, 1);
  writeCount(out, boost::numeric_cast<std::uint32_t>(n));
  writeCount(out, commandPool.size());
  writeCommandRecords(out, table);
  writePoolUnits(out, commandPool.units());
  writeCount(out, boost::numeric_cast<std::uint32_t>(history.size()));
  writeCount(out, historyPool.size());
  writeHistoryRecords(out, history);
  writePoolUnits(out, historyPool.units());
  out.flush();
}
