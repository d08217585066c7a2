// The three exports of Tabular, the same contract as every filter library's
// (filters/filter_abi.h). Each body catches everything: an exception that
// unwound into the caller's frames would take the keyword manager down, and
// the interface has only the false result to report a failure with.
#include <cstdint>

#include "filters/callback_streams.h"
#include "filters/filter_abi.h"
#include "filters/tabular/tabular_interfaces.h"

// The Windows build names its exports in tabular.def; elsewhere the library
// is built with hidden visibility and these three are made visible.
#if defined(_WIN32)
#define TABULAR_EXPORT
#else
#define TABULAR_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

TABULAR_EXPORT std::int32_t LINTEL_CDECL GetInterfaceCount() { return kTabularInterfaceCount; }

TABULAR_EXPORT void LINTEL_CDECL GetFilterInfo(std::int32_t index, FilterInfo* out) {
  const FilterInfo* info = tabularFilterInfo(index);
  if (info && out) *out = *info;
}

TABULAR_EXPORT bool LINTEL_CDECL Convert(std::int32_t index, const ConvertArgs* args) {
  if (!tabularFilterInfo(index) || !args || !args->read || !args->write) return false;
  try {
    CallbackInputStream in(*args);
    CallbackOutputStream out(*args);
    runTabularConversion(index, in, out);
    return true;
  } catch (...) {
    // tansy::Exception for bad input; anything else (memory exhaustion, a
    // failed range check) just as well.
    return false;
  }
}

}  // extern "C"

// The exported functions must have the types the callers bind them to.
static_assert(sizeof(GetInterfaceCountFunction(&GetInterfaceCount)) > 0, "GetInterfaceCount");
static_assert(sizeof(GetFilterInfoFunction(&GetFilterInfo)) > 0, "GetFilterInfo");
static_assert(sizeof(ConvertFunction(&Convert)) > 0, "Convert");
