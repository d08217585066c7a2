// The search on a database and a text decoded from the input: UTF-16 units,
// where unit 0 ends a command field (four make a command), unit 1 records a
// usage of the text so far for a command chosen by the next unit, and the
// last field is the search text. The result must hold distinct commands,
// at most the limit, and every fuzzy evaluation must agree with itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_db/keyword_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint32_t limit = data[0] % 16;
  std::u16string units;
  for (std::size_t i = 1; i + 1 < size; i += 2)
    units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

  tansy::TimeStamp now = 100;
  CommandDatabase db([&now] { return now; });
  std::vector<std::u16string> fields;
  std::u16string current;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (c == 0) {
      fields.push_back(current);
      current.clear();
      if (fields.size() == 4) {
        db.addCommand({fields[0], fields[1], fields[2], fields[3]});
        fields.clear();
      }
    } else if (c == 1 && i + 1 < units.size()) {
      if (db.commandCount() > 0) db.recordUsage(current, units[++i] % db.commandCount());
      if (units[i] & 1) db.mergePendingHistory();
      now += units[i] & 2;
    } else {
      current.push_back(c);
    }
  }

  KeywordSearch search;
  const std::vector<std::uint32_t> result = search.search(db, current, limit);
  if (result.size() > limit) std::abort();
  std::vector<bool> seen(db.commandCount(), false);
  for (const std::uint32_t i : result) {
    if (i >= db.commandCount() || seen[i]) std::abort();
    seen[i] = true;
  }
  if (search.search(db, current, limit) != result) std::abort();
  return 0;
}
