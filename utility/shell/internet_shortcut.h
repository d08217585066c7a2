// Internet shortcuts (.url files): INI texts in the Japanese code page whose
// section "InternetShortcut" holds the "URL".
#ifndef TANSY_UTILITY_SHELL_INTERNET_SHORTCUT_H
#define TANSY_UTILITY_SHELL_INTERNET_SHORTCUT_H

#include <string>
#include <string_view>

#include "utility/shell/ini_document.h"
#include "utility/stream/input_stream.h"

namespace tansy {

// The URL of the .url file at path. A text without it throws
// tansy::Exception "インターネットショートカットの解析に失敗しました。"; text
// outside the code page throws tansy::Exception (BadFormat).
std::u16string readInternetShortcutUrl(std::u16string_view path);
// The same for the bytes of such a file.
std::u16string readInternetShortcutUrl(InputStream& bytes);

// The document of a shortcut to url: section "DEFAULT" with "BASEURL" and
// section "InternetShortcut" with "URL". CR, LF and NUL in the url become
// spaces, so that the url stays one line and cannot add keys of its own.
IniDocument internetShortcutDocument(std::u16string_view url);

// That document as UTF-16 text in a movable global memory block (an
// HGLOBAL) that the caller owns. Windows build only.
void* makeInternetShortcut(std::u16string_view url);

}  // namespace tansy

#endif
