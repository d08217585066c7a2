#include "utility/stream/handle_stream.h"

#include <boost/numeric/conversion/cast.hpp>

#include "utility/exception.h"

namespace tansy {

namespace {
const char16_t kReadFailed[] = u"ストリームの読み込みに失敗しました。";
const char16_t kWriteFailed[] = u"ストリームへの書き込みに失敗しました。";
const char16_t kSeekFailed[] = u"ストリームの現在位置移動に失敗しました。";
}  // namespace

HandleInputStream::HandleInputStream(file_io::Handle handle, bool owned)
    : handle_(handle), owned_(owned) {}

HandleInputStream::~HandleInputStream() {
  if (owned_) file_io::closeHandle(handle_);
}

// A disk file hands over everything asked for in one call, but a pipe returns
// what has arrived so far; calling again until the count is reached or a call
// brings nothing keeps "fewer than n" meaning the end of the data for both.
std::size_t HandleInputStream::read(void* buffer, std::size_t n) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t total = 0;
  while (total < n) {
    std::size_t done = 0;
    const bool ok = file_io::readOnce(handle_, bytes + total, n - total, done);
    if (!ok && done == 0) throw WinApiError(kReadFailed);
    if (done == 0) break;
    total += done;
  }
  if (total < n) setEnd();
  return total;
}

std::uint32_t HandleInputStream::available() {
  std::uint64_t remaining = 0;
  if (!file_io::remainingBytes(handle_, remaining)) return unknownSize;
  return remaining >= unknownSize ? unknownSize : static_cast<std::uint32_t>(remaining);
}

void HandleInputStream::skip(std::uint64_t n) {
  if (!file_io::isDiskFile(handle_)) {
    InputStream::skip(n);
    return;
  }
  if (!file_io::seekFromCurrent(handle_, boost::numeric_cast<std::int64_t>(n))) {
    throw WinApiError(kSeekFailed);
  }
}

HandleOutputStream::HandleOutputStream(file_io::Handle handle, bool owned)
    : handle_(handle), owned_(owned) {}

HandleOutputStream::~HandleOutputStream() {
  if (owned_ && handle_ != file_io::invalidHandle) file_io::closeHandle(handle_);
}

void HandleOutputStream::close() {
  if (!owned_ || handle_ == file_io::invalidHandle) return;
  const file_io::Handle handle = handle_;
  handle_ = file_io::invalidHandle;
  if (!file_io::closeHandle(handle)) throw WinApiError(kWriteFailed);
}

void HandleOutputStream::write(const void* buffer, std::size_t n) {
  if (n == 0) return;
  if (handle_ == file_io::invalidHandle) throw WinApiError(kWriteFailed);
  if (!file_io::writeAll(handle_, buffer, n)) throw WinApiError(kWriteFailed);
}

void HandleOutputStream::flush() {
  if (!file_io::flushBuffers(handle_)) throw WinApiError(kWriteFailed);
}

}  // namespace tansy
