#include "launcher/core/periphery/key_text.h"

#include <cstdint>
#include <string_view>

#include "utility/text/char_class.h"
#include "utility/text/cp932.h"

namespace {

struct NamedKey {
  std::uint32_t code;
  std::u16string_view name;
};

// Ranges with numbered names (Numpad0-9, F1-F24) are spelt out below, so
// that the table reads the same as the list it was taken from, one entry per
// code, in code order.
constexpr NamedKey kNamedKeys[] = {
    {0x01, u"Lbutton"},
    {0x02, u"Rbutton"},
    {0x03, u"Cancel"},
    {0x04, u"Mbutton"},
    {0x05, u"Xbutton1"},
    {0x06, u"Xbutton2"},
    {0x08, u"Back"},
    {0x09, u"Tab"},
    {0x0C, u"Clear"},
    {0x0D, u"Return"},
    {0x10, u"Shift"},
    {0x11, u"Control"},
    {0x12, u"Menu"},
    {0x13, u"Pause"},
    {0x14, u"Capital"},
    {0x15, u"Kana"},
    {0x17, u"Junja"},
    {0x18, u"Final"},
    {0x19, u"Kanji"},
    {0x1B, u"Escape"},
    {0x1C, u"Convert"},
    {0x1D, u"Nonconvert"},
    {0x1E, u"Accept"},
    {0x1F, u"Modechange"},
    {0x20, u"Space"},
    {0x21, u"Prior"},
    {0x22, u"Next"},
    {0x23, u"End"},
    {0x24, u"Home"},
    {0x25, u"Left"},
    {0x26, u"Up"},
    {0x27, u"Right"},
    {0x28, u"Down"},
    {0x29, u"Select"},
    {0x2A, u"Print"},
    {0x2B, u"Execute"},
    {0x2C, u"Snapshot"},
    {0x2D, u"Insert"},
    {0x2E, u"Delete"},
    {0x2F, u"Help"},
    {0x5B, u"Lwin"},
    {0x5C, u"Rwin"},
    {0x5D, u"Apps"},
    {0x5F, u"Sleep"},
    {0x60, u"Numpad0"},
    {0x61, u"Numpad1"},
    {0x62, u"Numpad2"},
    {0x63, u"Numpad3"},
    {0x64, u"Numpad4"},
    {0x65, u"Numpad5"},
    {0x66, u"Numpad6"},
    {0x67, u"Numpad7"},
    {0x68, u"Numpad8"},
    {0x69, u"Numpad9"},
    {0x6A, u"Multiply"},
    {0x6B, u"Add"},
    {0x6C, u"Separator"},
    {0x6D, u"Subtract"},
    {0x6E, u"Decimal"},
    {0x6F, u"Divide"},
    {0x70, u"F1"},
    {0x71, u"F2"},
    {0x72, u"F3"},
    {0x73, u"F4"},
    {0x74, u"F5"},
    {0x75, u"F6"},
    {0x76, u"F7"},
    {0x77, u"F8"},
    {0x78, u"F9"},
    {0x79, u"F10"},
    {0x7A, u"F11"},
    {0x7B, u"F12"},
    {0x7C, u"F13"},
    {0x7D, u"F14"},
    {0x7E, u"F15"},
    {0x7F, u"F16"},
    {0x80, u"F17"},
    {0x81, u"F18"},
    {0x82, u"F19"},
    {0x83, u"F20"},
    {0x84, u"F21"},
    {0x85, u"F22"},
    {0x86, u"F23"},
    {0x87, u"F24"},
    {0x90, u"Numlock"},
    {0x91, u"Scroll"},
    {0x92, u"Oem_fj_jisho"},
    {0x93, u"Oem_fj_masshou"},
    {0x94, u"Oem_fj_touroku"},
    {0x95, u"Oem_fj_loya"},
    {0x96, u"Oem_fj_roya"},
    {0xA0, u"Lshift"},
    {0xA1, u"Rshift"},
    {0xA2, u"Lcontrol"},
    {0xA3, u"Rcontrol"},
    {0xA4, u"Lmenu"},
    {0xA5, u"Rmenu"},
    {0xA6, u"Browser_back"},
    {0xA7, u"Browser_forward"},
    {0xA8, u"Browser_refresh"},
    {0xA9, u"Browser_stop"},
    {0xAA, u"Browser_search"},
    {0xAB, u"Browser_favorites"},
    {0xAC, u"Browser_home"},
    {0xAD, u"Volume_mute"},
    {0xAE, u"Volume_down"},
    {0xAF, u"Volume_up"},
    {0xB0, u"Media_next_track"},
    {0xB1, u"Media_prev_track"},
    {0xB2, u"Media_stop"},
    {0xB3, u"Media_play_pause"},
    {0xB4, u"Launch_mail"},
    {0xB5, u"Launch_media_select"},
    {0xB6, u"Launch_app1"},
    {0xB7, u"Launch_app2"},
    {0xBA, u"Oem_1"},
    {0xBB, u"Oem_plus"},
    {0xBC, u"Oem_comma"},
    {0xBD, u"Oem_minus"},
    {0xBE, u"Oem_period"},
    {0xBF, u"Oem_2"},
    {0xC0, u"Oem_3"},
    {0xDB, u"Oem_4"},
    {0xDC, u"Oem_5"},
    {0xDD, u"Oem_6"},
    {0xDE, u"Oem_7"},
    {0xDF, u"Oem_8"},
    {0xE1, u"Oem_ax"},
    {0xE2, u"Oem_102"},
    {0xE3, u"Ico_help"},
    {0xE4, u"Ico_00"},
    {0xE5, u"Processkey"},
    {0xE6, u"Ico_clear"},
    {0xE7, u"Packet"},
    {0xE9, u"Oem_reset"},
    {0xEA, u"Oem_jump"},
    {0xEB, u"Oem_pa1"},
    {0xEC, u"Oem_pa2"},
    {0xED, u"Oem_pa3"},
    {0xEE, u"Oem_wsctrl"},
    {0xEF, u"Oem_cusel"},
    {0xF0, u"Oem_attn"},
    {0xF1, u"Oem_finish"},
    {0xF2, u"Oem_copy"},
    {0xF3, u"Oem_auto"},
    {0xF4, u"Oem_enlw"},
    {0xF5, u"Oem_backtab"},
    {0xF6, u"Attn"},
    {0xF7, u"Crsel"},
    {0xF8, u"Exsel"},
    {0xF9, u"Ereof"},
    {0xFA, u"Play"},
    {0xFB, u"Zoom"},
    {0xFC, u"Noname"},
    {0xFD, u"Pa1"},
    {0xFE, u"Oem_clear"},
};

const NamedKey* findNamed(std::uint32_t code) {
  // In code order; a binary search would save nothing worth the words.
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

// The character of a single byte in code page 932; 0 when the byte is a
// lead byte or has no character.
char16_t cp932Character(std::uint32_t code) {
  const std::uint8_t byte = static_cast<std::uint8_t>(code);
  char16_t unit = 0;
  if (tansy::decodeCp932(&byte, 1, &unit) != 1) return 0;
  return unit;
}

std::u16string hexText(std::uint32_t code) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kDigits[code & 0xF]);
    code >>= 4;
  } while (code != 0);
  return u"0x" + digits;
}

}  // namespace

bool isJapaneseLetterOrDigitByte(std::uint32_t code) {
  // The C runtime builds its narrow table for the code page from the
  // system's classification of each byte's character, leaving lead bytes
  // as lead bytes only; the project's tables give the same classification
  // for the same characters, so the set follows from them.
  if (code > 0xFF) return false;
  const char16_t unit = cp932Character(code);
  return unit != 0 && (tansy::isAlphaUnit(unit) || tansy::isDigitUnit(unit));
}

std::u16string keyName(std::uint32_t code) {
  if (const NamedKey* named = findNamed(code)) return std::u16string(named->name);
  if (isJapaneseLetterOrDigitByte(code)) {
    std::u16string text = u"'";
    text += cp932Character(code);
    text += u'\'';
    return text;
  }
  return hexText(code);
}

std::u16string keyText(const KeyStroke& stroke) {
  std::u16string text;
  if (stroke.modCtrl) text += u"Ctrl + ";
  if (stroke.modAlt) text += u"Alt + ";
  if (stroke.modShift) text += u"Shift + ";
  if (stroke.modWin) text += u"Win + ";
  return text + keyName(stroke.keyCode);
}

std::size_t namedKeyCount() { return sizeof(kNamedKeys) / sizeof(kNamedKeys[0]); }
