// The three exports of Lintel, over its table of interfaces.
#include <cstdint>

#include "filters/filter_abi.h"
#include "filters/filter_exports.h"
#include "filters/filter_interfaces.h"

namespace {

const FilterTable kLintel{filterInfo, runConversion};

}  // namespace

extern "C" {

FILTER_EXPORT std::int32_t LINTEL_CDECL GetInterfaceCount() { return kInterfaceCount; }

FILTER_EXPORT void LINTEL_CDECL GetFilterInfo(std::int32_t index, FilterInfo* out) {
  exportFilterInfo(kLintel, index, out);
}

FILTER_EXPORT bool LINTEL_CDECL Convert(std::int32_t index, const ConvertArgs* args) {
  return exportConvert(kLintel, index, args);
}

// Optional beside the three: why the last Convert of this thread failed.
FILTER_EXPORT void LINTEL_CDECL GetLastConvertMessage(ConvertMessage* out) {
  exportLastConvertMessage(out);
}

}  // extern "C"

// The exported functions must have the types the callers bind them to.
static_assert(sizeof(GetInterfaceCountFunction(&GetInterfaceCount)) > 0, "GetInterfaceCount");
static_assert(sizeof(GetFilterInfoFunction(&GetFilterInfo)) > 0, "GetFilterInfo");
static_assert(sizeof(ConvertFunction(&Convert)) > 0, "Convert");
static_assert(sizeof(GetLastConvertMessageFunction(&GetLastConvertMessage)) > 0,
              "GetLastConvertMessage");
