// The texts by which key combinations are shown: in the key-capture fields
// and in the binding list of the settings sheet's key page.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_KEY_TEXT_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_KEY_TEXT_H

#include <cstdint>
#include <string>

#include "launcher/core/settings/key_binding.h"

// "Ctrl + ", "Alt + ", "Shift + ", "Win + " for the flags that are set, in
// this order, then keyName(stroke.keyCode). Ctrl + Shift + S reads
// "Ctrl + Shift + 'S'".
std::u16string keyText(const KeyStroke& stroke);

// The name of a virtual-key code: the Windows constant's name without "VK_"
// and with only its first letter upper-case ("Return", "Oem_attn"); for an
// unnamed code that the C runtime's narrow classification in the Japanese
// code page calls a letter or digit, that character between apostrophes;
// otherwise "0x" and the code in upper-case hexadecimal ("0xFF").
std::u16string keyName(std::uint32_t code);

// Whether the C runtime, with the locale "japanese" (code page 932), reports
// the byte code as a letter or a digit: ASCII letters and digits and the
// half-width katakana 0xA6 to 0xDF. Lead bytes and bytes without a
// character of their own are neither. Codes above 0xFF are no bytes and
// never letters here.
bool isJapaneseLetterOrDigitByte(std::uint32_t code);

// How many codes have a name of their own (for the tests of the table).
std::size_t namedKeyCount();

#endif
