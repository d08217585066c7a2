// Streams over an open operating-system handle; the file streams own theirs,
// the standard streams borrow the process's.
#ifndef TANSY_UTILITY_STREAM_HANDLE_STREAM_H
#define TANSY_UTILITY_STREAM_HANDLE_STREAM_H

#include <cstddef>
#include <cstdint>

#include "utility/stream/file_io.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

namespace tansy {

class HandleInputStream : public InputStream {
 public:
  ~HandleInputStream() override;
  HandleInputStream(const HandleInputStream&) = delete;
  HandleInputStream& operator=(const HandleInputStream&) = delete;

  // Throws WinApiError "ストリームの読み込みに失敗しました。".
  std::size_t read(void* buffer, std::size_t n) override;
  // A disk file knows what remains, so readers can size their buffers
  // once and reject counts the file cannot hold; pipes and consoles answer
  // unknownSize.
  std::uint32_t available() override;
  // Seeks on a disk file (throws WinApiError "ストリームの現在位置移動に失敗
  // しました。"); reads and discards on anything else.
  void skip(std::uint64_t n) override;

 protected:
  HandleInputStream(file_io::Handle handle, bool owned);

 private:
  file_io::Handle handle_;
  bool owned_;
};

class HandleOutputStream : public OutputStream {
 public:
  ~HandleOutputStream() override;
  HandleOutputStream(const HandleOutputStream&) = delete;
  HandleOutputStream& operator=(const HandleOutputStream&) = delete;

  // Throws WinApiError "ストリームへの書き込みに失敗しました。".
  void write(const void* buffer, std::size_t n) override;
  // FlushFileBuffers; failure throws as write does.
  void flush() override;
  // Closes an owned handle; a failure throws as write does. A borrowed
  // handle stays open.
  void close() override;

 protected:
  HandleOutputStream(file_io::Handle handle, bool owned);
  file_io::Handle handle() const { return handle_; }

 private:
  file_io::Handle handle_;
  bool owned_;
};

}  // namespace tansy

#endif
