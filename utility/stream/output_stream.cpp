#include "utility/stream/output_stream.h"

namespace tansy {

OutputStream::~OutputStream() = default;

}  // namespace tansy
