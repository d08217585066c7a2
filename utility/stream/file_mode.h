// Share modes and creation dispositions of the file streams, with the values
// of the Win32 constants so that the Windows layer passes them unchanged.
#ifndef TANSY_UTILITY_STREAM_FILE_MODE_H
#define TANSY_UTILITY_STREAM_FILE_MODE_H

#include <cstdint>

namespace tansy {

namespace file_share {
constexpr std::uint32_t read = 1;    // FILE_SHARE_READ
constexpr std::uint32_t write = 2;   // FILE_SHARE_WRITE
constexpr std::uint32_t remove = 4;  // FILE_SHARE_DELETE
}  // namespace file_share

namespace file_disposition {
constexpr std::uint32_t createNew = 1;         // CREATE_NEW
constexpr std::uint32_t createAlways = 2;      // CREATE_ALWAYS
constexpr std::uint32_t openExisting = 3;      // OPEN_EXISTING
constexpr std::uint32_t openAlways = 4;        // OPEN_ALWAYS
constexpr std::uint32_t truncateExisting = 5;  // TRUNCATE_EXISTING
}  // namespace file_disposition

}  // namespace tansy

#endif
