// The data that crosses in a drag: how a result row's path is offered to
// other programs, and how the text of something dropped on the launcher is
// read back out of the blocks another program gave. Byte layouts are
// explicit (little-endian UTF-16), so that the rules are the same and
// testable in every build; the OLE objects live in launcher/periphery/drag_data.h and
// launcher/periphery/drop_target.h.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_DRAG_PAYLOAD_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_DRAG_PAYLOAD_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A drive path ("C:...", a letter and a colon) or a network path (two
// separators of either kind, tansy::isNetworkPath, the rule of the row
// icons too) drags as a file; anything else (a URL, a bare program name) as
// text, a URL and the contents of an internet shortcut.
enum class DragDataKind { file, url };
DragDataKind dragKindFor(std::u16string_view rowPath);

// The bytes of each format, made once for one drag.
struct DragPayload {
  std::u16string path;
  // The path in code page 932 with its terminating zero byte; nullopt when
  // the path has a character outside the code page, and then the
  // multibyte formats are neither offered nor answered.
  std::optional<std::string> multibyte;
  // The path in UTF-16 with its terminating zero.
  std::string wide;
  // A DROPFILES header (20 bytes: list offset 20, point 0 0, non-client 0,
  // wide 1) and the path in UTF-16, its terminating zero and the zero that
  // ends the list: 2 * length + 24 bytes.
  std::string fileList;
};
DragPayload makeDragPayload(std::u16string_view rowPath);

// The text of a dropped CF_UNICODETEXT block of size bytes: units up to the
// first zero unit or the end of the block, whichever comes first (a last odd
// byte is no unit).
std::u16string unicodeTextOfBlock(const std::uint8_t* data, std::size_t size);
// The same for CF_TEXT in code page 932: bytes up to the first zero byte or
// the end; empty when they do not convert.
std::u16string multibyteTextOfBlock(const std::uint8_t* data, std::size_t size);

// Whether a dropped CF_HDROP block of size bytes can be read by the
// system's file-list functions without leaving it: a whole DROPFILES header,
// a list offset inside the block, and a name list that ends inside it (a
// zero unit, or byte for a multibyte list, within the block).
bool fileListIsBounded(const std::uint8_t* data, std::size_t size);

// Drop effects, with the values of the system's DROPEFFECT_ constants.
namespace drop_effect {
constexpr std::uint32_t none = 0;
constexpr std::uint32_t copy = 1;
constexpr std::uint32_t move = 2;
constexpr std::uint32_t link = 4;
}  // namespace drop_effect

// The clipboard formats a drop on the launcher can take (CF_TEXT,
// CF_UNICODETEXT, CF_HDROP).
bool isDroppableFormat(std::uint32_t clipboardFormat);

// The effect to answer for a wanted effect when the source allows the
// effects in allowed: the wanted one if allowed; a copy that is not allowed
// becomes a move, else a link; a move becomes a copy, else a link; anything
// else none.
std::uint32_t mapDropEffect(std::uint32_t wanted, std::uint32_t allowed);

#endif
