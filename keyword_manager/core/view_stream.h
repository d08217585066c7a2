// An input stream over bytes that someone else keeps alive, read without a
// copy: the steps of a conversion pass their whole output on this way.
#ifndef RUVO_KEYWORD_MANAGER_CORE_VIEW_STREAM_H
#define RUVO_KEYWORD_MANAGER_CORE_VIEW_STREAM_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utility/stream/input_stream.h"

class ViewInputStream : public tansy::InputStream {
 public:
  // The bytes must outlive the stream.
  explicit ViewInputStream(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(void* buffer, std::size_t n) override;
  std::uint32_t available() override;

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

#endif
