// A name lookup that starts after the entry it matched last and wraps round
// once. Settings files are written in table order, so reading one back finds
// every name at the first place it looks.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_WRAPPING_SEARCH_H
#define RUVO_LAUNCHER_CORE_SETTINGS_WRAPPING_SEARCH_H

#include <cstddef>
#include <string_view>

class WrappingSearch {
 public:
  static constexpr std::size_t notFound = static_cast<std::size_t>(-1);

  // The table must outlive the search.
  WrappingSearch(const std::u16string_view* names, std::size_t count)
      : names_(names), count_(count) {}

  // The index of name, or notFound (which leaves the starting point as it is).
  std::size_t find(std::u16string_view name) {
    for (std::size_t step = 0; step < count_; ++step) {
      const std::size_t at = (next_ + step) % count_;
      if (names_[at] == name) {
        next_ = (at + 1) % count_;
        return at;
      }
    }
    return notFound;
  }

 private:
  const std::u16string_view* names_;
  std::size_t count_;
  std::size_t next_ = 0;
};

#endif
