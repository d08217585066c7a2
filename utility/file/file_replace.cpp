#include "utility/file/file_replace.h"

#include <chrono>
#include <string>
#include <memory>
#include <thread>

#include "utility/exception.h"
#include "utility/file/file_system_api.h"
#include "utility/last_error.h"
#include "utility/stream/output_stream.h"

namespace tansy {

namespace {

// A virus scanner or an indexer may hold the target open for a moment.
constexpr int renameAttempts = 10;
constexpr std::chrono::milliseconds renamePause{50};

// What a rename onto a file that someone holds open answers: a sharing or
// lock violation, or access denied when the holder shares deletion (as
// scanners and indexers do). A target that stays read-only is reported after
// the same short wait.
bool mayPass(std::uint32_t code) {
  return code == error_code::sharingViolation || code == error_code::lockViolation ||
         code == error_code::accessDenied;
}

// Cleaning up after a failure must not hide the failure itself.
void removeQuietly(const FileEntry& entry) {
  try {
    const auto now = entry.refreshed();
    if (now->exists()) now->remove();
  } catch (...) {
  }
}

// The stream is closed when this returns, also by an exception, so that the
// file can be renamed or removed afterwards (Windows refuses both on an open
// file). opened tells whether this save made (or truncated) the file.
void writeWhole(const FileEntry& file, std::string_view bytes, bool& opened) {
  const std::unique_ptr<OutputStream> out = file.openForWrite();
  opened = true;
  out->write(bytes.data(), bytes.size());
  out->flush();
  out->close();
}

void renameWithRetry(const FileEntry& file, const std::u16string& target) {
  for (int attempt = 1;; ++attempt) {
    try {
      file.replaceFile(target);
      return;
    } catch (const WinApiError& e) {
      if (!mayPass(e.errorCode()) || attempt == renameAttempts) throw;
    }
    std::this_thread::sleep_for(renamePause);
  }
}

}  // namespace

std::u16string temporarySavePath(std::u16string_view target) {
  std::u16string path(target);
  path += temporarySaveSuffix;
  for (char c : std::to_string(file_system::currentProcessId())) path += static_cast<char16_t>(c);
  return path;
}

void replaceFileContent(const FileEntry& target, std::string_view bytes) {
  const std::u16string path = target.fullPath();
  if (target.refreshed()->isDirectory()) throw Exception(u"ストリームが開けませんでした。");

  const auto temporary = target.entryFor(temporarySavePath(path));
  bool opened = false;
  try {
    writeWhole(*temporary, bytes, opened);
    renameWithRetry(*temporary->refreshed(), path);
  } catch (...) {
    if (opened) removeQuietly(*temporary);
    throw;
  }
}

}  // namespace tansy
