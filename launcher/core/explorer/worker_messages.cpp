#include "launcher/core/explorer/worker_messages.h"

#include <cstring>

namespace {

// Field writer and reader over a record's bytes.
class Writer {
 public:
  explicit Writer(unsigned char* out) : out_(out) {}
  void u32(std::uint32_t value) { bytes(&value, sizeof value); }
  void u64(std::uint64_t value) { bytes(&value, sizeof value); }
  void bytes(const void* data, std::size_t size) {
    if (size > 0) std::memcpy(out_ + written_, data, size);
    written_ += size;
  }
  std::size_t written() const { return written_; }

 private:
  unsigned char* out_;
  std::size_t written_ = 0;
};

class Reader {
 public:
  Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool u32(std::uint32_t& value) { return bytes(&value, sizeof value); }
  bool u64(std::uint64_t& value) { return bytes(&value, sizeof value); }
  bool bytes(void* out, std::size_t size) {
    if (size > size_ - read_) return false;
    if (size > 0) std::memcpy(out, data_ + read_, size);
    read_ += size;
    return true;
  }
  bool cookie(Cookie& cookie) {
    std::uint32_t size = 0;
    if (!u32(size) || size > Cookie::capacity) return false;
    cookie.size = size;
    return bytes(cookie.bytes.data(), size);
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t read_ = 0;
};

constexpr std::size_t word = 4;

}  // namespace

std::size_t listRequestSize(std::size_t pathLength, std::size_t cookieSize) {
  return 3 * word + (pathLength + 1) * sizeof(char16_t) + cookieSize;
}

std::vector<unsigned char> listRequest(std::u16string_view path, const Cookie& cookie) {
  std::vector<unsigned char> record(listRequestSize(path.size(), cookie.size));
  Writer writer(record.data());
  writer.u32(static_cast<std::uint32_t>(RequestKind::list));
  writer.u32(static_cast<std::uint32_t>(path.size()));
  writer.u32(static_cast<std::uint32_t>(cookie.size));
  writer.bytes(path.data(), path.size() * sizeof(char16_t));
  const char16_t terminator = 0;
  writer.bytes(&terminator, sizeof terminator);
  writer.bytes(cookie.bytes.data(), cookie.size);
  return record;
}

std::vector<unsigned char> controlRequest(RequestKind kind, std::uint32_t amount) {
  const bool withAmount = kind == RequestKind::budget || kind == RequestKind::released;
  std::vector<unsigned char> record(withAmount ? 2 * word : word);
  Writer writer(record.data());
  writer.u32(static_cast<std::uint32_t>(kind));
  if (withAmount) writer.u32(amount);
  return record;
}

bool decodeRequest(const unsigned char* data, std::size_t size, Request& request) {
  Reader reader(data, size);
  std::uint32_t kind = 0;
  if (!reader.u32(kind)) return false;
  request.kind = static_cast<RequestKind>(kind);
  switch (request.kind) {
    case RequestKind::list: {
      std::uint32_t pathLength = 0;
      std::uint32_t cookieSize = 0;
      if (!reader.u32(pathLength) || !reader.u32(cookieSize) || cookieSize > Cookie::capacity) {
        return false;
      }
      if (size != listRequestSize(pathLength, cookieSize)) return false;
      request.path.resize(pathLength);
      reader.bytes(request.path.data(), pathLength * sizeof(char16_t));
      char16_t terminator = 0;
      reader.bytes(&terminator, sizeof terminator);
      request.cookie.size = cookieSize;
      return reader.bytes(request.cookie.bytes.data(), cookieSize);
    }
    case RequestKind::budget:
    case RequestKind::released:
      return reader.u32(request.amount);
    case RequestKind::cancel:
    case RequestKind::stop:
      return true;
  }
  return false;
}

std::size_t responseSize(std::size_t cookieSize) {
  // listed: kind, success, the listing as 64 bits, cookie length, cookie.
  return 2 * word + 8 + word + cookieSize;
}

std::size_t writeListedResponse(unsigned char* out, bool success, FolderListing* listing,
                                const Cookie& cookie) {
  Writer writer(out);
  writer.u32(static_cast<std::uint32_t>(ResponseKind::listed));
  writer.u32(success ? 1 : 0);
  writer.u64(reinterpret_cast<std::uintptr_t>(listing));
  writer.u32(static_cast<std::uint32_t>(cookie.size));
  writer.bytes(cookie.bytes.data(), cookie.size);
  return writer.written();
}

std::size_t writeOverBudgetResponse(unsigned char* out, std::uint32_t excess,
                                    const Cookie& cookie) {
  Writer writer(out);
  writer.u32(static_cast<std::uint32_t>(ResponseKind::overBudget));
  writer.u32(excess);
  writer.u32(static_cast<std::uint32_t>(cookie.size));
  writer.bytes(cookie.bytes.data(), cookie.size);
  return writer.written();
}

bool decodeResponse(const unsigned char* data, std::size_t size, Response& response) {
  Reader reader(data, size);
  std::uint32_t kind = 0;
  if (!reader.u32(kind)) return false;
  response.kind = static_cast<ResponseKind>(kind);
  response.listing = nullptr;
  switch (response.kind) {
    case ResponseKind::listed: {
      std::uint32_t success = 0;
      std::uint64_t listing = 0;
      if (!reader.u32(success) || !reader.u64(listing)) return false;
      response.success = success != 0;
      response.listing = reinterpret_cast<FolderListing*>(static_cast<std::uintptr_t>(listing));
      return reader.cookie(response.cookie);
    }
    case ResponseKind::overBudget:
      return reader.u32(response.excess) && reader.cookie(response.cookie);
  }
  return false;
}
