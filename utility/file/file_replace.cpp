#include "utility/file/file_replace.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "utility/exception.h"
#include "utility/file/file_system_api.h"
#include "utility/file/path.h"
#include "utility/last_error.h"
#include "utility/stream/file_stream.h"
#include "utility/stream/output_stream.h"
#include "utility/text/value_conversion.h"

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
  } catch (...) {}
}

// The stream is closed when this returns, also by an exception, so that the
// file can be renamed or removed afterwards (Windows refuses both on an open
// file). opened tells whether this save made (or truncated) the file.
void writeWhole(const FileEntry& file, const std::function<void(OutputStream&)>& write,
                bool& opened) {
  const std::unique_ptr<OutputStream> out = file.openForWrite();
  opened = true;
  write(*out);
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

// The process id in the name of a temporary file of a save to the target
// named targetName, written as temporarySavePath writes it (decimal, no
// sign, no leading zero, 32 bits); nothing for any other name.
std::optional<std::uint32_t> temporaryFileOwner(std::u16string_view targetName,
                                                std::u16string_view name) {
  const std::size_t prefix = targetName.size() + temporarySaveSuffix.size();
  if (name.size() <= prefix || name.size() > prefix + 10 ||
      name.substr(0, targetName.size()) != targetName ||
      name.substr(targetName.size(), temporarySaveSuffix.size()) != temporarySaveSuffix) {
    return std::nullopt;
  }
  const std::u16string_view digits = name.substr(prefix);
  if (digits.size() > 1 && digits.front() == u'0') return std::nullopt;
  std::uint64_t id = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    id = id * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (id > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(id);
}

// A save that was killed (or lost power) between creating its temporary file
// and the rename leaves that file behind, and no later save would ever
// write that name again, since it carries the process id. So after a save
// has put its file in place, the temporary files of earlier saves to the
// same target go, as far as their processes have ended: a process that runs
// may be saving right now. Only files go, never a folder; a removal that
// fails is left for the next save, and nothing here fails this save.
void removeStaleTemporaryFiles(const FileEntry& target) {
  try {
    const std::u16string path = target.fullPath();
    // A name without a folder is in the current folder; a POSIX file right
    // below the root has an empty folder part and is left alone.
    const std::u16string folder =
        path.find(u'/') == std::u16string::npos ? u"." : directoryPart(path);
    if (folder.empty()) return;
    const std::u16string name = namePart(path);
    std::vector<std::u16string> stale;
    const auto listing = target.entryFor(folder)->enumerate();
    // An entry that cannot list (a test's stand-in) has nothing to clean.
    if (!listing) return;
    for (; !listing->atEnd(); listing->next()) {
      const FileEntry& found = listing->current();
      const auto owner = temporaryFileOwner(name, found.name());
      if (owner && found.isFile() && !file_system::processRuns(*owner)) {
        stale.push_back(found.fullPath());
      }
    }
    for (const std::u16string& file : stale) removeQuietly(*target.entryFor(file));
  } catch (...) {}
}

}  // namespace

std::u16string temporarySavePath(std::u16string_view target) {
  std::u16string path(target);
  path += temporarySaveSuffix;
  path += decimalText(file_system::currentProcessId());
  return path;
}

void replaceFileContent(const FileEntry& target, std::string_view bytes) {
  replaceFileContent(target, [bytes](OutputStream& out) { out.write(bytes.data(), bytes.size()); });
}

void replaceFileContent(const FileEntry& target, const std::function<void(OutputStream&)>& write) {
  const std::u16string path = target.fullPath();
  // What opening a folder as a file answers on Windows.
  if (target.refreshed()->isDirectory()) throw StreamOpenError(error_code::accessDenied);

  const auto temporary = target.entryFor(temporarySavePath(path));
  bool opened = false;
  try {
    writeWhole(*temporary, write, opened);
    renameWithRetry(*temporary->refreshed(), path);
  } catch (...) {
    if (opened) removeQuietly(*temporary);
    throw;
  }
  removeStaleTemporaryFiles(target);
}

}  // namespace tansy
