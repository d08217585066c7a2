// The process's standard input and output as raw bytes (the keyword
// manager's command-line conversion reads and writes databases through them).
#ifndef TANSY_UTILITY_STREAM_STD_STREAM_H
#define TANSY_UTILITY_STREAM_STD_STREAM_H

#include "utility/stream/handle_stream.h"

namespace tansy {

class StdInputStream : public HandleInputStream {
 public:
  StdInputStream();
};

class StdOutputStream : public HandleOutputStream {
 public:
  StdOutputStream();
  // Nothing to do: writes to a pipe or console are not buffered, and
  // FlushFileBuffers would fail or block on them.
  void flush() override;
};

}  // namespace tansy

#endif
