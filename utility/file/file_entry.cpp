#include "utility/file/file_entry.h"

#include <utility>

#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/last_error.h"
#include "utility/stream/file_stream.h"

namespace tansy {

namespace {

std::u16string removalFailure(const char16_t* what, const std::u16string& path) {
  return what + (u" \"" + path) + u"\" の削除に失敗しました。";
}

}  // namespace

// FileEntry

FileEntry::~FileEntry() = default;

std::u16string FileEntry::fullPath() const { return joinPath(directoryPath(), name()); }

// "a/b" gives "a", while "a" and "/a" have an empty directory part and give null, which ends the
// climb in createDirectories().
std::unique_ptr<FileEntry> FileEntry::parent() const {
  const std::u16string directory = directoryPath();
  if (directory.empty()) return nullptr;
  return entryFor(directory);
}

// Probes fullPath() itself: rebuilding it from directoryPath() and name()
// would turn a relative name "x" into "/x".
std::unique_ptr<FileEntry> FileEntry::refreshed() const { return entryFor(fullPath()); }

std::unique_ptr<FileEntry> FileEntry::child(const std::u16string& name) const {
  return entryIn(fullPath(), name);
}

void FileEntry::deleteTree() const { remove(); }

void FileEntry::deleteContents() const {
  for (auto children = enumerate(); !children->atEnd(); children->next()) {
    children->current().deleteTree();
  }
}

// Calls remove(), not deleteTree(): the first subfolder that still holds something throws, with
// the children before it already gone.
void FileEntry::removeChildren() const {
  for (auto children = enumerate(); !children->atEnd(); children->next()) {
    children->current().remove();
  }
}

// The target folder must exist already; copyTo() creates it first, and the two recurse through
// each other for nested folders.
void FileEntry::copyChildrenTo(const std::u16string& target) const {
  for (auto children = enumerate(); !children->atEnd(); children->next()) {
    const FoundEntry& entry = children->current();
    entry.copyTo(joinPath(target, entry.name()));
  }
}

// The returned stream is dropped at once, which leaves a file of length 0; existing content is
// lost.
void FileEntry::createEmptyFile() const { openForWrite(); }

void FileEntry::createDirectories() const {
  if (exists()) return;
  // Parents come first, since one call makes one level. With only "C:/a" present, "C:/a/b/c"
  // climbs to "C:/a", returns there, then makes "C:/a/b" and "C:/a/b/c".
  if (auto above = parent()) above->createDirectories();
  createDirectory();
}

// SystemEntry

std::unique_ptr<FileEntry> SystemEntry::entryIn(const std::u16string& directory,
                                                const std::u16string& name) const {
  return std::make_unique<PathEntry>(joinPath(directory, name));
}

std::unique_ptr<FileEntry> SystemEntry::entryFor(const std::u16string& path) const {
  return std::make_unique<PathEntry>(path);
}

std::unique_ptr<InputStream> SystemEntry::openForRead() const {
  return std::make_unique<FileInputStream>(fullPath(), file_share::read | file_share::write);
}

std::unique_ptr<OutputStream> SystemEntry::openForWrite() const {
  return std::make_unique<FileOutputStream>(fullPath(), file_disposition::createAlways, 0);
}

std::unique_ptr<EntryEnumerator> SystemEntry::enumerate() const {
  return std::make_unique<EntryEnumerator>(fullPath());
}

void SystemEntry::deleteTree() const { shellDelete(backslashPath(fullPath())); }

void SystemEntry::deleteContents() const { shellDelete(backslashPath(fullPath()) + u"\\*"); }

void SystemEntry::shellDelete(const std::u16string& source) const {
  // The check takes fullPath(), not source: in "C:\*" the star would count as a name below the
  // root and let the whole drive through. A refused path never reaches the shell.
  if (!file_system::isDeletablePath(fullPath()) || file_system::shellDelete(source) != 0) {
    throw Exception(removalFailure(u"ファイル", source));
  }
}

void SystemEntry::remove() const {
  const std::u16string path = fullPath();
  if (isDirectory()) {
    if (!file_system::removeDirectory(path))
      throw WinApiError(removalFailure(u"ディレクトリ", path));
  } else {
    if (!file_system::deleteFile(path)) throw WinApiError(removalFailure(u"ファイル", path));
  }
}

// A link to a folder is removed as it is: going through it would empty a
// folder outside the tree.
void SystemEntry::removeTree() const {
  if (isDirectory() && !isLink()) {
    for (auto children = enumerate(); !children->atEnd(); children->next()) {
      children->current().removeTree();
    }
  }
  // A real folder is empty by now, as removeDirectory() requires; files and links arrive here
  // directly.
  remove();
}

void SystemEntry::moveTo(const std::u16string& target) const {
  if (file_system::moveEntry(fullPath(), target)) return;
  if (!isDirectory()) throw WinApiError(u"ファイルの移動に失敗しました。");
  // A folder cannot be renamed onto another volume: copy it, then take the
  // source down with everything in it (remove() alone would fail on the
  // first non-empty folder and leave two copies behind).
  copyTo(target);
  // Reached only after a complete copy: an exception in copyTo(), such as for a target folder that
  // already exists, leaves the source whole.
  removeTree();
}

void SystemEntry::replaceFile(const std::u16string& target) const {
  if (!file_system::replaceFile(fullPath(), target))
    throw WinApiError(u"ファイルの移動に失敗しました。");
}

void SystemEntry::copyTo(const std::u16string& target) const {
  if (isFile()) {
    if (!file_system::copyFile(fullPath(), target))
      throw WinApiError(u"ファイルのコピーに失敗しました。");
    return;
  }
  if (!exists()) throw Exception(u"転送元ファイルが存在しません。");
  PathEntry(target).createDirectory();
  copyChildrenTo(target);
}

void SystemEntry::createDirectory() const {
  if (!file_system::createDirectory(fullPath()))
    throw WinApiError(u"ディレクトリの作成に失敗しました。");
}

// PathEntry

PathEntry::PathEntry(std::u16string path) : path_(std::move(path)) {
  if (file_system::probe(path_, info_)) {
    exists_ = true;
    return;
  }
  const std::uint32_t code = lastError();
  if (!isNotFoundCode(code)) throw WinApiError(u"ファイルの情報取得に失敗しました。", code);
  // Whatever the failed probe wrote is discarded, so a missing entry reports size 0 and zero
  // times.
  info_ = file_system::EntryInfo();
}

bool PathEntry::isDirectory() const {
  return exists_ && (info_.attributes & file_system::directoryAttribute) != 0;
}

bool PathEntry::isFile() const { return exists_ && !isDirectory(); }

bool PathEntry::isLink() const {
  return exists_ && (info_.attributes & file_system::reparsePointAttribute) != 0;
}

std::u16string PathEntry::directoryPath() const { return directoryPart(path_); }

std::u16string PathEntry::name() const { return namePart(path_); }

// FoundEntry

FoundEntry::FoundEntry(std::u16string directory, file_system::FoundData found)
    : directory_(std::move(directory)), found_(std::move(found)) {}

bool FoundEntry::isDirectory() const {
  return (found_.info.attributes & file_system::directoryAttribute) != 0;
}

// A link to a folder carries both bits, 0x410, so isDirectory() is true for it as well and
// removeTree() has to ask both.
bool FoundEntry::isLink() const {
  return (found_.info.attributes & file_system::reparsePointAttribute) != 0;
}

// EntryEnumerator

namespace {

bool isDotEntry(const std::u16string& name) { return name == u"." || name == u".."; }

}  // namespace

EntryEnumerator::EntryEnumerator(std::u16string directory) : directory_(std::move(directory)) {
  file_system::FoundData found;
  scan_ = file_system::findFirst(directory_, found);
  if (!scan_) {
    const std::uint32_t code = lastError();
    if (code != error_code::noMoreFiles)
      throw WinApiError(u"ディレクトリが開けませんでした。", code);
    end_ = true;
    return;
  }
  settle(found);
}

// Call only while atEnd() is false: advance() dereferences scan_, which is null when findFirst()
// found nothing.
void EntryEnumerator::next() {
  file_system::FoundData found;
  if (advance(found)) settle(found);
}

void EntryEnumerator::settle(file_system::FoundData& found) {
  // In a folder that lists only "." and "..", both are skipped, advance() sets end_ and current_
  // keeps its old value.
  while (isDotEntry(found.name)) {
    if (!advance(found)) return;
  }
  current_ = FoundEntry(directory_, std::move(found));
}

bool EntryEnumerator::advance(file_system::FoundData& found) {
  if (file_system::findNext(*scan_, found)) return true;
  const std::uint32_t code = lastError();
  if (code != error_code::noMoreFiles)
    throw WinApiError(u"ディレクトリの読み込みに失敗しました。", code);
  end_ = true;
  return false;
}

bool isFolderPath(const std::u16string& path) {
  try {
    return !path.empty() && PathEntry(path).isDirectory();
  } catch (...) {
    return false;
  }
}

}  // namespace tansy
