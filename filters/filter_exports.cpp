#include "filters/filter_exports.h"

#include "filters/callback_streams.h"

void exportFilterInfo(const FilterTable& table, std::int32_t index, FilterInfo* out) {
  const FilterInfo* info = table.info(index);
  if (info && out) *out = *info;
}

bool exportConvert(const FilterTable& table, std::int32_t index, const ConvertArgs* args) {
  if (!table.info(index) || !args || !args->read || !args->write) return false;
  try {
    CallbackInputStream in(*args);
    CallbackOutputStream out(*args);
    table.run(index, in, out);
    return true;
  } catch (...) {
    return false;
  }
}
