// Where the words of a lower-cased keyword start, for the fuzzy evaluation
// and the keyword signatures: each character is classed as lower-case
// letter, upper-case letter, decimal digit or other, and position i starts a
// word when its class differs from the class at i - 1 (position 0 has no
// class before it), is not other, and is not a lower-case letter right
// after an upper-case one.
#ifndef RUVO_COMMAND_DB_WORD_STARTS_H
#define RUVO_COMMAND_DB_WORD_STARTS_H

#include <cstddef>
#include <cstdint>

#include "utility/text/char_class.h"

namespace word_starts {

// One bit each, for MaskBuilder.
enum CharClass : unsigned char { Lower = 1, Upper = 2, Digit = 4, Other = 8 };

// ASCII needs no tables: only its letters and digits have a class, which
// the shared tables confirm.
struct AsciiClasses {
  CharClass of[0x80];
  constexpr AsciiClasses() : of() {
    for (unsigned c = 0; c < 0x80; ++c) {
      of[c] = c >= u'a' && c <= u'z'   ? Lower
              : c >= u'A' && c <= u'Z' ? Upper
              : c >= u'0' && c <= u'9' ? Digit
                                       : Other;
    }
  }
};
inline constexpr AsciiClasses kAsciiClasses;

inline CharClass classOf(char16_t c) {
  if (c < 0x80) return kAsciiClasses.of[c];
  if (tansy::isLowerUnit(c)) return Lower;
  if (tansy::isUpperUnit(c)) return Upper;
  if (tansy::isDigitUnit(c)) return Digit;
  return Other;
}

// previous is the class at i - 1, or -1 at position 0.
constexpr bool startsWord(CharClass current, int previous) {
  return current != Other && current != previous && !(current == Lower && previous == Upper);
}

// The word starts among the first 64 positions as a mask, fed one character
// after another. It runs over every keyword at the first search after a
// load, so startsWord is worked out on the class bits, without branches and
// without a load that waits for the previous character.
struct MaskBuilder {
  std::uint64_t mask = 0;
  unsigned previous = 0;  // no class before position 0

  // The character at position p (< 64) of the keyword, after the one at p - 1.
  void add(char16_t c, std::size_t p) { addClass(classOf(c), p); }
  // The same with its class known.
  void addClass(unsigned current, std::size_t p) {
    // current itself when it starts a word, else 0: not other, not the
    // previous class, and not lower case after upper case.
    const unsigned start = current & ~previous & ~(previous >> 1 & Lower) & (Lower | Upper | Digit);
    mask |= std::uint64_t{start != 0} << p;
    previous = current;
  }
};

}  // namespace word_starts

#endif
