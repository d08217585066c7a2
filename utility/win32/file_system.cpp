// The file calls of FileEntry on Win32. Windows takes "/" as separator in
// every call here except the shell's file operation.
#include "utility/file/file_system_api.h"

#include <windows.h>
#include <shellapi.h>

#include "utility/file/path.h"
#include "utility/win32/wide_text.h"

namespace tansy {

using win32::wide;
namespace file_system {

namespace {

std::uint64_t combined(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

TimeStamp stampOf(const FILETIME& time) {
  return timeStampFromFileTime(combined(time.dwHighDateTime, time.dwLowDateTime));
}

void fillFound(const WIN32_FIND_DATAW& data, FoundData& found) {
  found.name.assign(reinterpret_cast<const char16_t*>(data.cFileName));
  found.info.attributes = data.dwFileAttributes;
  found.info.size = combined(data.nFileSizeHigh, data.nFileSizeLow);
  found.info.creationTime = stampOf(data.ftCreationTime);
  found.info.lastWriteTime = stampOf(data.ftLastWriteTime);
  found.info.lastAccessTime = stampOf(data.ftLastAccessTime);
}

}  // namespace

class DirectoryScan {
 public:
  explicit DirectoryScan(HANDLE handle) : handle(handle) {}
  HANDLE handle;
};

void DirectoryScanCloser::operator()(DirectoryScan* scan) const {
  FindClose(scan->handle);
  delete scan;
}

bool probe(const std::u16string& path, EntryInfo& info) {
  // No access rights asked and every sharing allowed, so that files held
  // open by others can be probed too; backup semantics open folders.
  const HANDLE handle =
      CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION data;
  const BOOL read = GetFileInformationByHandle(handle, &data);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!read) {
    SetLastError(error);
    return false;
  }
  info.attributes = data.dwFileAttributes;
  info.size = combined(data.nFileSizeHigh, data.nFileSizeLow);
  info.creationTime = stampOf(data.ftCreationTime);
  info.lastWriteTime = stampOf(data.ftLastWriteTime);
  info.lastAccessTime = stampOf(data.ftLastAccessTime);
  return true;
}

DirectoryScanHandle findFirst(const std::u16string& folder, FoundData& found) {
  const std::u16string pattern = folder + u"/*";
  WIN32_FIND_DATAW data;
  const HANDLE handle = FindFirstFileW(wide(pattern), &data);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  fillFound(data, found);
  return DirectoryScanHandle(new DirectoryScan(handle));
}

bool findNext(DirectoryScan& scan, FoundData& found) {
  WIN32_FIND_DATAW data;
  if (!FindNextFileW(scan.handle, &data)) return false;
  fillFound(data, found);
  return true;
}

bool removeDirectory(const std::u16string& path) { return RemoveDirectoryW(wide(path)) != 0; }

bool deleteFile(const std::u16string& path) { return DeleteFileW(wide(path)) != 0; }

bool moveEntry(const std::u16string& from, const std::u16string& to) {
  return MoveFileW(wide(from), wide(to)) != 0;
}

bool replaceFile(const std::u16string& from, const std::u16string& to) {
  // Windows refuses to rename onto a read-only file; Wine renames onto it,
  // so the attribute is asked first, and both answer the same.
  const DWORD attributes = GetFileAttributesW(wide(to));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // One rename. ReplaceFileW would be the other candidate, but under Wine it
  // deletes the old file before the new one is moved in.
  return MoveFileExW(wide(from), wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool copyFile(const std::u16string& from, const std::u16string& to) {
  return CopyFileW(wide(from), wide(to), TRUE) != 0;
}

bool createDirectory(const std::u16string& path) {
  return CreateDirectoryW(wide(path), nullptr) != 0;
}

int shellDelete(const std::u16string& source) {
  // The shell takes a list of names, each ended by a NUL, the list by one
  // more; the string's own terminator is the second.
  std::u16string list = source;
  list += u'\0';
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = wide(list);
  // FOF_SILENT only hides the progress dialog; FOF_NOCONFIRMATION is the
  // flag that keeps the shell from asking. No FOF_ALLOWUNDO: the delete is
  // permanent.
  operation.fFlags = FOF_NOERRORUI | FOF_SILENT | FOF_NOCONFIRMATION;
  const int result = SHFileOperationW(&operation);
  if (result == 0 && operation.fAnyOperationsAborted) return ERROR_CANCELLED;
  return result;
}

bool isDeletablePath(const std::u16string& path) { return isDeletableWindowsPath(path); }

std::uint32_t currentProcessId() { return GetCurrentProcessId(); }

bool processRuns(std::uint32_t id) {
  // 0 is the system's idle process, which OpenProcess refuses as invalid.
  if (id == 0) return true;
  // An id that names no process is an invalid parameter; any other refusal
  // (access denied) means a process is there.
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  // A process that has ended stays openable while anyone holds a handle to
  // it; its handle is signalled then.
  const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

}  // namespace file_system
}  // namespace tansy
