/*
 * Writes the shortcut document for a URL into a movable global memory block, which then belongs to
 * the caller.
 */
#include "utility/shell/internet_shortcut.h"

#include "utility/shell/global_memory_stream.h"
#include "utility/stream/text_writer.h"

namespace tansy {

void* makeInternetShortcut(std::u16string_view url) {
  GlobalMemoryStream block;
  {
    TextWriter writer(block, TextWriter::LineEnd::Lf);
    internetShortcutDocument(url).write(writer);
    writer.flush();
  }
  return block.release();
}

}  // namespace tansy
