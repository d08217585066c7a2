#include "launcher/settings/file_replace.h"

#include <memory>

#include "utility/exception.h"
#include "utility/stream/output_stream.h"

namespace {

// Cleaning up after a failure must not hide the failure itself.
void removeQuietly(const tansy::FileEntry& entry) {
  try {
    const auto now = entry.refreshed();
    if (now->exists()) now->remove();
  } catch (...) {
  }
}

// The stream is closed when this returns, also by an exception, so that the
// file can be removed or moved afterwards (Windows refuses both on an open
// file).
void writeWhole(const tansy::FileEntry& file, std::string_view bytes) {
  const std::unique_ptr<tansy::OutputStream> out = file.openForWrite();
  out->write(bytes.data(), bytes.size());
  out->flush();
}

}  // namespace

void replaceFileContent(const tansy::FileEntry& target, std::string_view bytes) {
  const std::u16string path = target.fullPath();
  const auto current = target.refreshed();
  if (current->isDirectory()) throw tansy::Exception(u"ストリームが開けませんでした。");

  const auto temporary = target.entryFor(path + std::u16string(kTemporarySuffix));
  try {
    writeWhole(*temporary, bytes);
  } catch (...) {
    removeQuietly(*temporary);
    throw;
  }

  const std::u16string asidePath = path + std::u16string(kAsideSuffix);
  const bool hadFile = current->exists();
  if (hadFile) {
    try {
      // A leftover of an interrupted save would block the move.
      removeQuietly(*target.entryFor(asidePath));
      current->moveTo(asidePath);
    } catch (...) {
      removeQuietly(*temporary);
      throw;
    }
  }
  try {
    temporary->refreshed()->moveTo(path);
  } catch (...) {
    if (hadFile) {
      try {
        target.entryFor(asidePath)->moveTo(path);
      } catch (...) {
        // The old content stays whole under the aside name.
      }
    }
    removeQuietly(*temporary);
    throw;
  }
  if (hadFile) removeQuietly(*target.entryFor(asidePath));
}
