#include "command_db/command_list_reader.h"

#include <algorithm>

#include "command_db/block_io.h"
#include "command_db/record_sort.h"
#include "command_db/string_pool.h"
#include "utility/exception.h"

namespace {

[[noreturn]] void fail(const char16_t* detail = u"") {
  throw tansy::Exception(tansy::ErrorKind::BadFormat, detail);
}

void checkPool(const StringPool& pool) {
  if (!pool.endsWithNul()) fail();
}

void checkOffset(std::uint32_t offset, const StringPool& pool) {
  if (offset >= pool.size()) fail(u"不正な文字列の参照がありました");
}

// How much text the list may copy out of the pools, in code units, against
// the bytes of the file read so far. Every command copies four strings and
// every usage one, and any number of records may name one string, so a small
// file could otherwise ask for gigabytes: 10 000 records naming one string of
// 5 000 units are 200 million units from a 210 KB file.
//
// A real database copies about what its pools hold. The pools are
// de-duplicated, so strings that many commands share (a path, arguments, a
// comment) are stored once; but every command costs 20 bytes of table, and
// its keyword is mostly its own (some 20 bytes more, twice that when the
// lower-case form differs). At 32 units per byte read such a command may
// copy some 1 200 units, and even a command repeated exactly 640, where a
// path, arguments and comment of ordinary length, all three shared, take a
// few hundred; a usage (12 bytes) may copy 380 units of typed text. The
// fixed part keeps small files clear of any such reckoning.
class CopyBudget {
 public:
  // Fails with BadFormat when the units to copy would pass the limit after
  // `bytesRead` bytes of the file.
  void spend(std::uint64_t units, std::uint64_t bytesRead) {
    spent_ += units;
    if (spent_ > kFixedUnits + kUnitsPerByte * bytesRead) fail();
  }

 private:
  static constexpr std::uint64_t kFixedUnits = std::uint64_t{16} << 20;
  static constexpr std::uint64_t kUnitsPerByte = 32;
  std::uint64_t spent_ = 0;
};

// The copies the commands will take, checked before any is made: the
// counting stops at the limit, so a hostile table costs no more time than
// the copies it may make.
void spendOnCommands(CopyBudget& budget, const std::vector<CommandRecord>& records,
                     const StringPool& pool, std::uint64_t bytesRead) {
  for (const auto& r : records) {
    budget.spend(std::uint64_t{pool.at(r.keyword).size()} + pool.at(r.path).size() +
                     pool.at(r.args).size() + pool.at(r.comment).size(),
                 bytesRead);
  }
}

void spendOnHistory(CopyBudget& budget, const std::vector<HistoryRecord>& history,
                    const StringPool& pool, std::uint64_t bytesRead) {
  for (const auto& h : history) budget.spend(pool.at(h.text).size(), bytesRead);
}

// The sorted command records and, for each old index, its new index.
std::vector<std::uint32_t> sortRecords(std::vector<CommandRecord>& records) {
  const std::vector<std::uint32_t> order = tableOrder(records);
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

FilterDatabase readCommandList(tansy::InputStream& in, ListReadMode mode) {
  if (readCount(in) != 1) fail(u"サポートしていないファイルバージョンです。");

  const std::uint32_t commandCount = readCount(in);
  FilterDatabase list;
  CopyBudget budget;
  std::uint64_t bytesRead = 8;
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
    bytesRead += 4 + std::uint64_t{20} * commandCount + std::uint64_t{2} * commandPoolLength;
    spendOnCommands(budget, records, commandPool, bytesRead);
    if (mode == ListReadMode::Tolerant) {
      newIndex = sortRecords(records);
    } else if (mode == ListReadMode::Filter) {
      if (!std::is_sorted(records.begin(), records.end(), recordLess)) fail();
    }
    list.commands.reserve(records.size());
    for (const auto& r : records) {
      list.commands.push_back(Command{
          std::u16string(commandPool.at(r.keyword)), std::u16string(commandPool.at(r.path)),
          std::u16string(commandPool.at(r.args)), std::u16string(commandPool.at(r.comment))});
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
  bytesRead += 8 + std::uint64_t{12} * historyCount + std::uint64_t{2} * historyPoolLength;
  spendOnHistory(budget, history, historyPool, bytesRead);
  stableSortByIndex(history, commandCount, [](const HistoryRecord& h) { return h.command; });

  list.history.reserve(history.size());
  for (const auto& h : history) {
    const std::u16string_view text = historyPool.at(h.text);
    if (!list.history.empty() && list.history.back().command == h.command &&
        list.history.back().text == text) {
      if (mode == ListReadMode::Filter) fail();
      if (mode == ListReadMode::Tolerant) continue;
    }
    list.history.push_back(ListedUsage{std::u16string(text), h.command, h.time});
  }
  return list;
}
