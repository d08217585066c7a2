#include "launcher/core/error_text.h"

#include "utility/exception.h"

namespace error_text {

std::u16string currentExceptionMessage() {
  try {
    throw;
  } catch (const tansy::Exception& e) {
    return e.message();
  } catch (...) {
    return tansy::Exception(tansy::ErrorKind::Other, u"").message();
  }
}

}  // namespace error_text
