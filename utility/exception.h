// The one error channel of the system: every failure the library, the
// command database and the filters detect is a tansy::Exception (or its
// WinApiError subclass) thrown by value and caught by reference.
#ifndef TANSY_UTILITY_EXCEPTION_H
#define TANSY_UTILITY_EXCEPTION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tansy {

enum class ErrorKind : std::int32_t {
  FileNotFound = 0,
  BadFormat = 1,
  BadUsage = 2,
  WinApi = 3,
  Other = 4,
};

class Exception {
 public:
  Exception(ErrorKind kind, std::u16string detail);
  explicit Exception(std::u16string detail);  // kind Other
  virtual ~Exception();
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;

  // The cause clause of the kind, e.g. "ファイルが存在しなかったため、".
  virtual std::u16string reason() const;

  // detail + reason(), or reason() + "作業が完了できませんでした。" when the
  // detail is empty.
  std::u16string message() const;

  ErrorKind kind() const { return kind_; }
  const std::u16string& detail() const { return detail_; }

 private:
  ErrorKind kind_;
  std::u16string detail_;
};

class WinApiError : public Exception {
 public:
  // Reads the calling thread's last error: construct it right after the
  // failing call, on the same thread.
  explicit WinApiError(std::u16string detail);
  WinApiError(std::u16string detail, std::uint32_t code);

  std::u16string reason() const override;
  std::uint32_t errorCode() const { return errorCode_; }

 private:
  std::uint32_t errorCode_;
};

// Inside a catch block only: the composed message of what is being handled;
// anything that is not a tansy::Exception (memory, a standard library
// failure) reads as an unnamed failure.
std::u16string currentExceptionMessage();

// Codes 2 (file not found), 3 (path not found) and 123 (invalid name) all
// mean that nothing exists under the name.
bool isNotFoundCode(std::uint32_t code);

// Exhaustion of the library's own raw buffers: the standard library's
// out-of-memory exception, with the text "bad allocation" on every build.
[[noreturn]] void throwBadAllocation();

// An owning array of 32-bit items whose at() checks the index. A count that
// cannot be allocated throws as throwBadAllocation().
class AutoArrayBox {
 public:
  AutoArrayBox() = default;
  explicit AutoArrayBox(std::size_t count);

  std::uint32_t* at(std::size_t index);
  const std::uint32_t* at(std::size_t index) const;
  std::size_t count() const { return count_; }
  std::uint32_t* data() { return items_.get(); }

 private:
  std::unique_ptr<std::uint32_t[]> items_;
  std::size_t count_ = 0;
};

}  // namespace tansy

#endif
