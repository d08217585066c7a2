#include "keyword_manager/core/number_text.h"

#include "utility/text/number_parse.h"

std::uint32_t truncatedDecimal(std::u16string_view text) {
  return static_cast<std::uint32_t>(tansy::parseSignedNumber64(text, 10).bits);
}

std::int32_t runtimeDecimal(std::u16string_view text) {
  return static_cast<std::int32_t>(tansy::parseSignedNumber(text, 10).bits);
}

std::uint32_t runtimeHexadecimal(std::u16string_view text) {
  return tansy::parseUnsignedNumber(text, 16).bits;
}
