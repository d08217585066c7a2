// What a web server answers for an http:// or https:// address: the status
// of a HEAD request (a GET whose body is never read where the server
// refuses HEAD), redirects followed. For the keyword manager's health check,
// which asks only when the user wants addresses checked.
#ifndef TANSY_UTILITY_SYSTEM_WEB_STATUS_H
#define TANSY_UTILITY_SYSTEM_WEB_STATUS_H

#include <cstdint>
#include <string>

namespace tansy {

struct WebStatus {
  enum class Kind {
    // The server answered; code is the HTTP status.
    answered,
    // No answer: the name did not resolve, the connection was refused or
    // timed out, the secure channel failed; code is the system's error code.
    unreachable,
    // Not asked: not an http:// or https:// address, or this system has no
    // way to ask (POSIX).
    notAsked,
  };
  Kind kind = Kind::notAsked;
  std::uint32_t code = 0;
};

// Blocks for at most about four times timeoutMs (resolving, connecting,
// sending, receiving each get that long). Any thread; nothing is kept
// between calls.
WebStatus askWebStatus(const std::u16string& url, std::uint32_t timeoutMs);

}  // namespace tansy

#endif
