// The calling thread's last operating-system error, as a Win32 error code.
// On Windows this is GetLastError itself; the POSIX platform layer keeps a
// thread-local code that its functions set from errno, mapped to the Win32
// code of the same meaning, so that callers see the same codes in both builds.
#ifndef TANSY_UTILITY_LAST_ERROR_H
#define TANSY_UTILITY_LAST_ERROR_H

#include <cstdint>

namespace tansy {

std::uint32_t lastError();
void setLastError(std::uint32_t code);

// Win32 error codes the portable code and the POSIX layer speak of.
namespace error_code {
constexpr std::uint32_t success = 0;
constexpr std::uint32_t fileNotFound = 2;
constexpr std::uint32_t pathNotFound = 3;
constexpr std::uint32_t accessDenied = 5;
constexpr std::uint32_t invalidHandle = 6;
constexpr std::uint32_t notEnoughMemory = 8;
constexpr std::uint32_t invalidDrive = 15;
constexpr std::uint32_t noMoreFiles = 18;
constexpr std::uint32_t notReady = 21;
constexpr std::uint32_t writeFault = 29;
constexpr std::uint32_t readFault = 30;
constexpr std::uint32_t sharingViolation = 32;
constexpr std::uint32_t lockViolation = 33;
constexpr std::uint32_t handleEof = 38;
constexpr std::uint32_t badNetPath = 53;
constexpr std::uint32_t badNetName = 67;
constexpr std::uint32_t fileExists = 80;
constexpr std::uint32_t invalidParameter = 87;
constexpr std::uint32_t diskFull = 112;
constexpr std::uint32_t invalidName = 123;
constexpr std::uint32_t dirNotEmpty = 145;
constexpr std::uint32_t alreadyExists = 183;
constexpr std::uint32_t moreData = 234;
constexpr std::uint32_t directory = 267;
}  // namespace error_code

}  // namespace tansy

#endif
