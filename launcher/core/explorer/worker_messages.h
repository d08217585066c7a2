// The records that travel through the listing worker's two rings. Both
// threads are in one process, so the fields are copied in the machine's own
// byte order; each record is copied at its real size.
//
// Requests (window thread to worker), a 32-bit kind and its fields:
//   list      path length (characters), cookie length (bytes), the path with
//             terminator, the cookie
//   cancel    nothing
//   budget    limit in bytes
//   released  bytes
//   stop      nothing
// Responses (worker to window thread):
//   listed       success flag, the FolderListing (ownership travels with the
//                record), cookie length, cookie
//   over budget  excess in bytes, cookie length, cookie
#ifndef RUVO_LAUNCHER_CORE_EXPLORER_WORKER_MESSAGES_H
#define RUVO_LAUNCHER_CORE_EXPLORER_WORKER_MESSAGES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FolderListing;

enum class RequestKind : std::uint32_t { list = 0, cancel = 1, budget = 2, released = 3, stop = 4 };
enum class ResponseKind : std::uint32_t { listed = 0, overBudget = 1 };

// What the window thread attaches to a list request and gets back with the
// answer; the worker never looks inside.
struct Cookie {
  static constexpr std::size_t capacity = 32;
  std::array<unsigned char, capacity> bytes{};
  std::size_t size = 0;
};

struct Request {
  RequestKind kind = RequestKind::cancel;
  std::uint32_t amount = 0;  // budget: the limit; released: the bytes
  std::u16string path;       // list
  Cookie cookie;             // list
};

std::size_t listRequestSize(std::size_t pathLength, std::size_t cookieSize);
std::vector<unsigned char> listRequest(std::u16string_view path, const Cookie& cookie);
// cancel and stop carry no amount.
std::vector<unsigned char> controlRequest(RequestKind kind, std::uint32_t amount = 0);
// False for a record that is not a request.
bool decodeRequest(const unsigned char* data, std::size_t size, Request& request);

struct Response {
  ResponseKind kind = ResponseKind::listed;
  bool success = false;              // listed
  FolderListing* listing = nullptr;  // listed; still owned by the record
  std::uint32_t excess = 0;          // over budget
  Cookie cookie;
};

// The larger of the two response records for a cookie of this size.
std::size_t responseSize(std::size_t cookieSize);
// Each writes into out and returns the bytes written.
std::size_t writeListedResponse(unsigned char* out, bool success, FolderListing* listing,
                                const Cookie& cookie);
std::size_t writeOverBudgetResponse(unsigned char* out, std::uint32_t excess, const Cookie& cookie);
bool decodeResponse(const unsigned char* data, std::size_t size, Response& response);

#endif
