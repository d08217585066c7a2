// Byte output: the one interface every writer of the system takes.
#ifndef TANSY_UTILITY_STREAM_OUTPUT_STREAM_H
#define TANSY_UTILITY_STREAM_OUTPUT_STREAM_H

#include <cstddef>

namespace tansy {

class OutputStream {
 public:
  virtual ~OutputStream();
  // Writes all n bytes or throws.
  virtual void write(const void* buffer, std::size_t n) = 0;
  // Pushes buffered bytes to their destination; save paths call it before
  // they report success.
  virtual void flush() = 0;
  // Lets go of the destination and reports what letting go found; nothing
  // may be written afterwards. Save paths call it before they report
  // success, since a file may report a failed write only when it is
  // closed. Streams with nothing to let go of do nothing.
  virtual void close() {}
};

}  // namespace tansy

#endif
