// Files opened by path. The file-system entry opens them with read and write
// sharing for reading and with CREATE_ALWAYS and no sharing for writing.
#ifndef TANSY_UTILITY_STREAM_FILE_STREAM_H
#define TANSY_UTILITY_STREAM_FILE_STREAM_H

#include <cstdint>
#include <string>

#include "utility/exception.h"
#include "utility/stream/file_mode.h"
#include "utility/stream/handle_stream.h"

namespace tansy {

// A file that could not be opened: the Exception "ストリームが開けませんでした。"
// (kind Other, so the message carries no system code), with the code kept
// for callers that wait for a file someone else holds.
class StreamOpenError : public Exception {
 public:
  explicit StreamOpenError(std::uint32_t code);
  std::uint32_t errorCode() const { return errorCode_; }

 private:
  std::uint32_t errorCode_;
};

// Opening failures throw StreamOpenError.
class FileInputStream : public HandleInputStream {
 public:
  // shareMode: file_share flags.
  FileInputStream(const std::u16string& path, std::uint32_t shareMode);
};

class FileOutputStream : public HandleOutputStream {
 public:
  // disposition: a file_disposition value; openExisting and openAlways
  // append (a failure to move to the end throws WinApiError with no detail).
  FileOutputStream(const std::u16string& path, std::uint32_t disposition, std::uint32_t shareMode);
};

}  // namespace tansy

#endif
