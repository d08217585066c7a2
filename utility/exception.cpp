#include "utility/exception.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "utility/last_error.h"

namespace tansy {

Exception::Exception(ErrorKind kind, std::u16string detail)
    : kind_(kind), detail_(std::move(detail)) {}

Exception::Exception(std::u16string detail) : kind_(ErrorKind::Other), detail_(std::move(detail)) {}

Exception::~Exception() = default;

std::u16string Exception::reason() const {
  switch (kind_) {
    case ErrorKind::FileNotFound:
      return u"ファイルが存在しなかったため、";
    case ErrorKind::BadFormat:
      return u"不正なフォーマットのデータが存在したため、";
    default:
      return std::u16string();
  }
}

std::u16string Exception::message() const {
  if (detail_.empty()) return reason() + u"作業が完了できませんでした。";
  return detail_ + reason();
}

std::u16string currentExceptionMessage() {
  try {
    throw;
  } catch (const Exception& e) {
    return e.message();
  } catch (...) {
    return Exception(ErrorKind::Other, u"").message();
  }
}

bool isNotFoundCode(std::uint32_t code) {
  return code == error_code::fileNotFound || code == error_code::pathNotFound ||
         code == error_code::invalidName;
}

WinApiError::WinApiError(std::u16string detail) : WinApiError(std::move(detail), lastError()) {}

WinApiError::WinApiError(std::u16string detail, std::uint32_t code)
    : Exception(isNotFoundCode(code) ? ErrorKind::FileNotFound : ErrorKind::WinApi,
                std::move(detail)),
      errorCode_(code) {}

std::u16string WinApiError::reason() const {
  if (kind() != ErrorKind::WinApi) return Exception::reason();
  std::u16string digits;
  std::uint32_t value = errorCode_;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return u"WindowsAPIエラー(" + digits + u")が発生したため、";
}

namespace {

class BadAllocation : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "bad allocation"; }
};

std::uint32_t* allocateItems(std::size_t count) {
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t)) throwBadAllocation();
  std::uint32_t* items = new (std::nothrow) std::uint32_t[count]();
  if (items == nullptr) throwBadAllocation();
  return items;
}

}  // namespace

void throwBadAllocation() { throw BadAllocation(); }

AutoArrayBox::AutoArrayBox(std::size_t count) : items_(allocateItems(count)), count_(count) {}

std::uint32_t* AutoArrayBox::at(std::size_t index) {
  if (index >= count_) throw std::out_of_range("AutoArrayBox::at");
  return &items_[index];
}

const std::uint32_t* AutoArrayBox::at(std::size_t index) const {
  if (index >= count_) throw std::out_of_range("AutoArrayBox::at");
  return &items_[index];
}

}  // namespace tansy
