// Arbitrary bytes through the CP932 decoder, and what it decodes through the
// encoder and back; the same bytes read as UTF-16 through the encoder and
// back. Whatever converts must convert back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "utility/text/cp932.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void roundTripBytes(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size, u'\0');
  const std::size_t units = tansy::decodeCp932(data, size, text.data());
  if (units == tansy::cp932Invalid) return;
  check(units <= size);
  text.resize(units);

  std::vector<std::uint8_t> bytes(units * 2);
  const std::size_t n = tansy::encodeCp932(text.data(), units, bytes.data());
  check(n != tansy::cp932Invalid);  // every decoded character has a form
  check(n == size);                 // duplicates differ in bytes, not in length

  std::u16string again(n, u'\0');
  check(tansy::decodeCp932(bytes.data(), n, again.data()) == units);
  again.resize(units);
  check(again == text);
}

void roundTripUnits(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);
  std::vector<std::uint8_t> bytes(text.size() * 2);
  const std::size_t n = tansy::encodeCp932(text.data(), text.size(), bytes.data());
  if (n == tansy::cp932Invalid) return;
  std::u16string back(n, u'\0');
  const std::size_t units = tansy::decodeCp932(bytes.data(), n, back.data());
  check(units == text.size());
  back.resize(units);
  check(back == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  roundTripBytes(data, size);
  roundTripUnits(data, size);
  return 0;
}
