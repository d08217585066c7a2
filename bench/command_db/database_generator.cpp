#include "bench/command_db/database_generator.h"

#include <algorithm>

#include <random>

#include "command_db/command_list_writer.h"
#include "command_db/database_file_reader.h"
#include "utility/stream/memory_stream.h"

namespace {

const char16_t* const kWords[] = {
    u"notepad", u"chrome",     u"firefox", u"explorer", u"paint",   u"word",    u"excel",
    u"outlook", u"powershell", u"cmd",     u"terminal", u"visual",  u"studio",  u"code",
    u"git",     u"docker",     u"python",  u"node",     u"java",    u"eclipse", u"gimp",
    u"blender", u"steam",      u"spotify", u"zoom",     u"teams",   u"slack",   u"discord",
    u"vlc",     u"media",      u"player",  u"photo",    u"viewer",  u"editor",  u"manager",
    u"task",    u"control",    u"panel",   u"settings", u"calc",    u"mail",    u"backup",
    u"sync",    u"drive",      u"cloud",   u"remote",   u"desktop", u"server",  u"client",
    u"config",  u"install",    u"update",  u"project",  u"report",  u"budget",  u"invoice",
    u"music",   u"video",      u"game",    u"tools",    u"system",  u"network"};
const char16_t* const kJapanese[] = {u"メモ帳", u"電卓", u"ペイント", u"設定",     u"写真",
                                     u"音楽",   u"動画", u"ブラウザ", u"エディタ", u"共有",
                                     u"書類",   u"仕事", u"ゲーム",   u"てすと"};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  std::u16string keyword() {
    const std::u16string a = word(), b = word();
    switch (pick(10)) {
      case 0:
        return a;
      case 1:
        return capital(a);
      case 2:
        return a + capital(b);  // camelCase
      case 3:
        return a + u"-" + b;  // kebab-case
      case 4:
        return capital(a) + capital(b);  // PascalCase
      case 5:
        return a + digits();  // office2019
      case 6:
        return abbreviation(a, b);  // vsc, ffx
      case 7:
        return kJapanese[pick(std::size(kJapanese))];  // kana and kanji
      case 8:
        return a + u"_" + b + u"_" + word();
      default:
        return a + b;
    }
  }

  Command command() {
    Command c;
    c.keyword = keyword();
    c.path = u"C:/Program Files/" + capital(word()) + u"/" + word() + digits() + u".exe";
    if (pick(3) == 0) c.args = u"--" + word() + u" \"%1\"";
    if (pick(4) == 0) c.comment = capital(word()) + u" の " + word() + u" を開きます";
    return c;
  }

  std::uint32_t pick(std::size_t n) { return static_cast<std::uint32_t>(random_() % n); }

 private:
  std::u16string word() { return kWords[pick(std::size(kWords))]; }
  std::u16string digits() {
    return std::u16string(1, u'0' + pick(10)) + std::u16string(1, u'0' + pick(10));
  }
  static std::u16string capital(std::u16string s) {
    s[0] = static_cast<char16_t>(s[0] - u'a' + u'A');
    return s;
  }
  std::u16string abbreviation(const std::u16string& a, const std::u16string& b) {
    return std::u16string{a[0], a[a.size() / 2], b[0]};
  }

  std::mt19937 random_;
};

}  // namespace

FilterDatabase realisticCommands(std::uint32_t count, std::uint32_t seed) {
  Generator g(seed);
  FilterDatabase list;
  list.commands.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) list.commands.push_back(g.command());
  // A tenth of the commands have been run from a prefix of their keyword.
  for (std::uint32_t i = 0; i < count / 10; ++i) {
    const std::uint32_t c = g.pick(count);
    const std::u16string& k = list.commands[c].keyword;
    list.history.push_back({k.substr(0, 1 + g.pick(k.size())), c, 1000000 + i});
  }
  // The writer wants one record per text and command.
  std::sort(list.history.begin(), list.history.end(),
            [](const ListedUsage& a, const ListedUsage& b) {
              return a.text != b.text ? a.text < b.text : a.command < b.command;
            });
  list.history.erase(std::unique(list.history.begin(), list.history.end(),
                                 [](const ListedUsage& a, const ListedUsage& b) {
                                   return a.text == b.text && a.command == b.command;
                                 }),
                     list.history.end());
  return list;
}

FilterDatabase adversarialCommands(std::uint32_t ordinary, std::uint32_t adversarial) {
  FilterDatabase list = realisticCommands(ordinary, 7);
  const char16_t* const patterns[] = {u"a", u"ab", u"a-", u"aA", u"a1", u"ab-", u"aab", u"a_b_"};
  std::mt19937 random(11);
  for (std::uint32_t i = 0; i < adversarial; ++i) {
    const std::u16string unit = patterns[i % std::size(patterns)];
    const std::size_t length = 64 + random() % 192;
    std::u16string k;
    while (k.size() + unit.size() <= length) k += unit;
    list.commands.push_back({k, u"x", u"", u""});
  }
  return list;
}

FilterDatabase keystrokeCommands(std::uint32_t count) {
  FilterDatabase list = adversarialCommands(count - count / 1000, count / 1000);
  list.history.clear();
  return list;
}

std::string fileBytes(const FilterDatabase& list) {
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);
  return out.bytes();
}

void loadList(const FilterDatabase& list, CommandDatabase& db) {
  tansy::MemoryInputStream in(fileBytes(list));
  readDatabaseFile(in, db);
}
