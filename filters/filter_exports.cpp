#include "filters/filter_exports.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string_view>

#include "filters/callback_streams.h"
#include "utility/exception.h"

namespace {

// The interface returns a bare bool, and its three exports cannot change,
// so the reason of a failure waits here until the caller asks for it. One
// per thread, so that conversions on different threads keep their own. A
// fixed buffer: nothing to allocate while memory is what ran out, and
// nothing to destroy at thread exit in a library that may be unloaded by
// then. The details of the readers are one short sentence; a longer one is
// cut.
struct LastConversion {
  ConvertFailure failure;
  char16_t detail[256];
};

LastConversion& lastConversion() {
  thread_local LastConversion last{kConvertSucceeded, {}};
  return last;
}

bool failed(ConvertFailure failure, std::u16string_view detail = {}) {
  LastConversion& last = lastConversion();
  last.failure = failure;
  std::size_t n = std::min(detail.size(), std::size(last.detail) - 1);
  // A cut never splits a surrogate pair.
  if (n < detail.size() && n > 0 && detail[n - 1] >= 0xD800 && detail[n - 1] <= 0xDBFF) --n;
  std::copy_n(detail.data(), n, last.detail);
  last.detail[n] = u'\0';
  return false;
}

}  // namespace

void exportFilterInfo(const FilterTable& table, std::int32_t index, FilterInfo* out) {
  const FilterInfo* info = table.info(index);
  if (info && out) *out = *info;
}

bool exportConvert(const FilterTable& table, std::int32_t index, const ConvertArgs* args) {
  lastConversion() = LastConversion{kConvertSucceeded, {}};
  if (!table.info(index) || !args || !args->read || !args->write) return failed(kConvertBadData);
  try {
    CallbackInputStream in(*args);
    CallbackOutputStream out(*args);
    table.run(index, in, out);
    return true;
  } catch (const std::bad_alloc&) {
    return failed(kConvertOutOfMemory);
  } catch (const tansy::Exception& e) {
    return failed(kConvertBadData, e.detail());
  } catch (...) {
    return failed(kConvertBadData);
  }
}

void exportLastConvertMessage(ConvertMessage* out) {
  if (!out) return;
  const LastConversion& last = lastConversion();
  out->failure = last.failure;
  out->detail = last.detail;
}
