// The editor's database under an arbitrary sequence of loads, adds,
// replacements and removals, read from the input byte by byte: after every
// step the history is in order and every entry names a command.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "keyword_manager/core/command_store.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return position_ >= size_; }
  std::uint8_t next() { return position_ < size_ ? data_[position_++] : 0; }
  std::u16string text() {
    static const char16_t* const choices[] = {u"", u"a", u"A", u"ab", u"b", u"メモ", u"x", u"X"};
    return choices[next() % 8];
  }
  Command command() { return Command{text(), text(), text(), text()}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  FilterDatabase list;
  for (int n = in.next() % 16; n > 0; --n) list.commands.push_back(in.command());
  if (!list.commands.empty()) {
    for (int n = in.next() % 32; n > 0; --n) {
      list.history.push_back(ListedUsage{
          in.text(), static_cast<std::uint32_t>(in.next() % list.commands.size()), in.next()});
    }
  }
  CommandStore store = CommandStore::fromList(list);
  std::vector<CommandStore::Ref> refs = store.commands();
  while (!in.empty()) {
    const std::uint8_t op = in.next() % 4;
    if (op == 0 || refs.empty()) {
      refs.push_back(store.append(in.command()));
    } else {
      const std::size_t i = in.next() % refs.size();
      if (op == 1) {
        const Command c = in.command();
        store.replace(refs[i], c.keyword, c.path, c.args, c.comment);
      } else if (op == 2) {
        store.remove(refs[i]);
        refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        const std::size_t j = in.next() % refs.size();
        store.remove(std::vector<CommandStore::Ref>{refs[i], refs[j], refs[i]});
        const std::size_t hi = i > j ? i : j, lo = i > j ? j : i;
        refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(hi));
        if (lo != hi) refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(lo));
      }
    }
    if (!store.historyInOrder() || store.size() != refs.size()) std::abort();
  }
  const FilterDatabase back = store.toList();
  for (const ListedUsage& u : back.history) {
    if (u.command >= back.commands.size()) std::abort();
  }
  return 0;
}
