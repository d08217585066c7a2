#include "utility/stream/std_stream.h"

namespace tansy {

StdInputStream::StdInputStream() : HandleInputStream(file_io::standardInput(), false) {}

StdOutputStream::StdOutputStream() : HandleOutputStream(file_io::standardOutput(), false) {}

void StdOutputStream::flush() {}

StdErrorStream::StdErrorStream() : HandleOutputStream(file_io::standardError(), false) {}

void StdErrorStream::flush() {}

}  // namespace tansy
