#include "bench/support/real_shaped_database.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

std::u16string randomWord(std::mt19937& random, unsigned minLength, unsigned maxLength) {
  std::u16string word;
  const unsigned length = minLength + random() % (maxLength - minLength + 1);
  for (unsigned i = 0; i < length; ++i) word += static_cast<char16_t>(u'a' + random() % 26);
  return word;
}

// Draws 0..n-1 with weight 1 / (rank + 1).
class Zipf {
 public:
  explicit Zipf(std::size_t n) : cumulative_(n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) cumulative_[i] = sum += 1.0 / static_cast<double>(i + 1);
  }
  std::size_t operator()(std::mt19937& random) const {
    const double at = std::uniform_real_distribution<double>(0, cumulative_.back())(random);
    return static_cast<std::size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), at) -
                                    cumulative_.begin());
  }

 private:
  std::vector<double> cumulative_;
};

std::u16string withCase(std::u16string word, std::mt19937& random) {
  switch (random() % 8) {
    case 0:
      word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
      break;
    case 1:
      for (char16_t& u : word) u = static_cast<char16_t>(u - u'a' + u'A');
      break;
    default:
      break;
  }
  return word;
}

}  // namespace

FilterDatabase realShapedDatabase(int commands, int usages) {
  std::mt19937 random(20270104);
  static const char16_t* const kana[] = {u"メモ", u"日本", u"表計算", u"ツール", u"設定"};
  static const char16_t* const vendors[] = {u"C:/Program Files/Common Files/Vendor Software/",
                                            u"C:/Program Files (x86)/Vendor Software/Product/",
                                            u"D:/Tools/Portable Applications/Vendor/",
                                            u"C:/Users/user/AppData/Local/Programs/"};
  static const char16_t* const arguments[] = {u"--disable-gpu", u"-open \"%1\" /q", u"/n",
                                              u"-profile work"};
  std::vector<std::u16string> common(1000);
  for (auto& word : common) word = randomWord(random, 3, 9);
  const Zipf commonRank(common.size());

  FilterDatabase db;
  db.commands.reserve(static_cast<std::size_t>(commands));
  for (int i = 0; i < commands; ++i) {
    if (i > 0 && random() % 5 == 0) {
      db.commands.push_back(db.commands[random() % db.commands.size()]);
      continue;
    }
    Command c;
    if (random() % 4 == 0) {
      c.keyword = withCase(common[commonRank(random)], random);
    } else {
      c.keyword = (random() % 5 == 0) ? std::u16string(kana[random() % 5]) : u"";
      c.keyword += withCase(randomWord(random, 4, 12), random);
    }
    c.path = vendors[random() % 4] + randomWord(random, 4, 10) + u"/bin/" +
             randomWord(random, 3, 8) + u".exe";
    if (random() % 3 == 0) c.args = arguments[random() % 4];
    if (random() % 2 == 0) c.comment = u"コメント <" + c.keyword + u"> & notes";
    db.commands.push_back(std::move(c));
  }
  std::shuffle(db.commands.begin(), db.commands.end(), random);

  // A third of the usages go to the top one percent of the commands.
  const auto count = static_cast<std::uint32_t>(commands);
  const std::uint32_t top = std::max<std::uint32_t>(1, count / 100);
  db.history.reserve(static_cast<std::size_t>(usages));
  for (int i = 0; i < usages; ++i) {
    const std::uint32_t command = (random() % 100 < 31) ? random() % top : random() % count;
    const std::u16string& keyword = db.commands[command].keyword;
    const std::size_t length = std::min<std::size_t>(keyword.size(), 1 + random() % 3);
    db.history.push_back(
        ListedUsage{keyword.substr(0, length), command,
                    1000000000u + static_cast<std::uint32_t>(random() % 300000000u)});
  }
  return db;
}
