// An OutputStream into a movable global memory block, the form in which the
// shell takes data from a drag source. Windows build only.
#ifndef TANSY_UTILITY_SHELL_GLOBAL_MEMORY_STREAM_H
#define TANSY_UTILITY_SHELL_GLOBAL_MEMORY_STREAM_H

#include <cstddef>

#include "utility/stream/output_stream.h"

namespace tansy {

class GlobalMemoryStream : public OutputStream {
 public:
  // Allocation failures throw std::bad_alloc with the text "bad allocation".
  GlobalMemoryStream();
  // Frees the block unless it was released.
  ~GlobalMemoryStream() override;
  GlobalMemoryStream(const GlobalMemoryStream&) = delete;
  GlobalMemoryStream& operator=(const GlobalMemoryStream&) = delete;

  void write(const void* buffer, std::size_t n) override;
  void flush() override;

  // Hands the unlocked block (an HGLOBAL) to the caller, who frees it, and
  // starts a new empty one. The block may be larger than size(); GlobalSize
  // does not tell the bytes written.
  void* release();
  std::size_t size() const { return size_; }

 private:
  void allocate();

  void* block_ = nullptr;          // HGLOBAL
  unsigned char* data_ = nullptr;  // block_ locked
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tansy

#endif
