// The process's standard input and output as raw bytes (the keyword
// manager's command-line conversion and the batch converter read and write
// databases through them), and its standard error.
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

// Raw bytes as well: text for it is encoded by whoever writes it.
class StdErrorStream : public HandleOutputStream {
 public:
  StdErrorStream();
  // Nothing to do, as for the standard output.
  void flush() override;
};

}  // namespace tansy

#endif
