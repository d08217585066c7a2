#include "utility/stream/file_stream.h"

#include "utility/exception.h"
#include "utility/last_error.h"

namespace tansy {

namespace {

const char16_t kOpenFailed[] = u"ストリームが開けませんでした。";

file_io::Handle openOrThrow(file_io::Handle handle) {
  if (handle == file_io::invalidHandle) throw StreamOpenError(lastError());
  return handle;
}

}  // namespace

StreamOpenError::StreamOpenError(std::uint32_t code) : Exception(kOpenFailed), errorCode_(code) {}

FileInputStream::FileInputStream(const std::u16string& path, std::uint32_t shareMode)
    : HandleInputStream(openOrThrow(file_io::openForReading(path, shareMode)), true) {}

FileOutputStream::FileOutputStream(const std::u16string& path, std::uint32_t disposition,
                                   std::uint32_t shareMode)
    : HandleOutputStream(openOrThrow(file_io::openForWriting(path, disposition, shareMode)), true) {
  // Opening an existing file for writing appends. When the move fails, the
  // unwinding destroys the finished base, which closes the handle.
  if (disposition == file_disposition::openExisting ||
      disposition == file_disposition::openAlways) {
    if (!file_io::seekToEnd(handle())) throw WinApiError(u"");
  }
}

}  // namespace tansy
