#include "bench/support/sample_database.h"

#include <cstdint>
#include <string>
#include <utility>

FilterDatabase sampleDatabase(int commands, int usages) {
  static const char16_t* const kana[] = {u"メモ", u"日本", u"表計算", u"ツール", u"設定"};
  FilterDatabase db;
  db.commands.reserve(static_cast<std::size_t>(commands));
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int i = 0; i < commands; ++i) {
    Command c;
    c.keyword = (i % 5 == 0) ? std::u16string(kana[next() % 5]) : u"";
    for (unsigned n = 4 + next() % 8; n > 0; --n)
      c.keyword += static_cast<char16_t>(u'a' + next() % 26);
    c.path = u"C:/Program Files/Vendor " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
             u"/" + c.keyword + u"/application.exe";
    if (i % 3 == 0) c.args = u"-open \"%1\" /q";
    if (i % 2 == 0) c.comment = u"コメント <" + c.keyword + u"> & notes";
    db.commands.push_back(std::move(c));
  }
  for (int i = 0; i < usages; ++i) {
    // Spread over all commands whatever their number.
    const auto command = static_cast<std::uint32_t>((std::uint64_t{next()} << 16 | next()) %
                                                    static_cast<std::uint64_t>(commands));
    const std::u16string& keyword = db.commands[command].keyword;
    db.history.push_back(ListedUsage{keyword.substr(0, 1 + i % 3), command,
                                     1000000000u + 37u * static_cast<std::uint32_t>(i)});
  }
  return db;
}
