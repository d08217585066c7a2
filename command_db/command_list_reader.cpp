#include "command_db/command_list_reader.h"

#include <algorithm>
#include <numeric>

#include "command_db/block_io.h"
#include "command_db/string_pool.h"
#include "utility/exception.h"

namespace {

[[noreturn]] void fail(const char16_t* detail = u"") { throw tansy::Exception(tansy::ErrorKind::BadFormat, detail); }

void checkPool(const StringPool& pool) {
  if (!pool.endsWithNul()) fail();
}

void checkOffset(std::uint32_t offset, const StringPool& pool) {
  if (offset >= pool.size()) fail(u"不正な文字列の参照がありました");
}

// The sorted command records and, for each old index, its new index.
std::vector<std::uint32_t> sortRecords(std::vector<CommandRecord>& records) {
  std::vector<std::uint32_t> order(records.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return recordLess(records[a], records[b]); });
  std::vector<CommandRecord> sorted(records.size());
  std::vector<std::uint32_t> newIndex(records.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) {
    sorted[i] = records[order[i]];
    newIndex[order[i]] = i;
  }
  records = std::move(sorted);
  return newIndex;
}

}  // namespace

CommandList readCommandList(tansy::InputStream& in, ListReadMode mode) {
  if (readCount(in) != 1) fail(u"サポートしていないファイルバージョンです。");

  const std::uint32_t commandCount = readCount(in);
  CommandList list;
  std::vector<std::uint32_t> newIndex;
  // The commands are made before the history block is read, so that the
  // command block and its pool are gone by then.
  {
    const std::uint32_t commandPoolLength = readCount(in);
    std::vector<CommandRecord> records = readCommandRecords(in, commandCount);
    const StringPool commandPool(readPoolUnits(in, commandPoolLength));
    checkPool(commandPool);
    for (const auto& r : records) {
      for (const std::uint32_t offset : {r.keyword, r.lowerKeyword, r.path, r.args, r.comment}) {
        checkOffset(offset, commandPool);
      }
    }
    if (mode == ListReadMode::Tolerant) {
      newIndex = sortRecords(records);
    } else if (mode == ListReadMode::Filter) {
      if (!std::is_sorted(records.begin(), records.end(), recordLess)) fail();
    }
    list.commands.reserve(records.size());
    for (const auto& r : records) {
      list.commands.push_back(Command{std::u16string(commandPool.at(r.keyword)),
                                      std::u16string(commandPool.at(r.path)), std::u16string(commandPool.at(r.args)),
                                      std::u16string(commandPool.at(r.comment))});
    }
  }

  const std::uint32_t historyCount = readCount(in);
  const std::uint32_t historyPoolLength = readCount(in);
  std::vector<HistoryRecord> history = readHistoryRecords(in, historyCount);
  const StringPool historyPool(readPoolUnits(in, historyPoolLength));
  checkPool(historyPool);
  for (auto& h : history) {
    checkOffset(h.text, historyPool);
    if (h.command >= commandCount) fail(u"存在しないコマンドの履歴がありました。");
    if (!newIndex.empty()) h.command = newIndex[h.command];
  }
  std::stable_sort(history.begin(), history.end(),
                   [](const HistoryRecord& a, const HistoryRecord& b) { return a.command < b.command; });

  list.history.reserve(history.size());
  for (const auto& h : history) {
    const std::u16string_view text = historyPool.at(h.text);
    if (!list.history.empty() && list.history.back().command == h.command && list.history.back().text == text) {
      if (mode == ListReadMode::Filter) fail();
      if (mode == ListReadMode::Tolerant) continue;
    }
    list.history.push_back(ListedUsage{std::u16string(text), h.command, h.time});
  }
  return list;
}
