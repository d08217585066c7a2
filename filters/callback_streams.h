// The byte streams of one Convert call, over the callbacks of its
// ConvertArgs.
#ifndef RUVO_FILTERS_CALLBACK_STREAMS_H
#define RUVO_FILTERS_CALLBACK_STREAMS_H

#include <cstddef>

#include "filters/filter_abi.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

// Each read() calls the read callback once (in pieces of at most 4 GiB - 1
// where size_t is wider) and ends the stream when it delivers fewer bytes
// than asked. A callback that claims more than it was asked for is taken at
// the size asked.
class CallbackInputStream : public tansy::InputStream {
 public:
  explicit CallbackInputStream(const ConvertArgs& args) : args_(args) {}
  std::size_t read(void* buffer, std::size_t n) override;

 private:
  const ConvertArgs& args_;
};

// Each write() calls the write callback once (in pieces as above); flush()
// has nothing to do.
class CallbackOutputStream : public tansy::OutputStream {
 public:
  explicit CallbackOutputStream(const ConvertArgs& args) : args_(args) {}
  void write(const void* buffer, std::size_t n) override;
  void flush() override {}

 private:
  const ConvertArgs& args_;
};

#endif
