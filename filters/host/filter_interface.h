// One conversion a filter library offers, and chains of them.
#ifndef RUVO_FILTERS_HOST_FILTER_INTERFACE_H
#define RUVO_FILTERS_HOST_FILTER_INTERFACE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "filters/host/data_type.h"

namespace db_filter {

// As registration finds it: the library file, the interface number (the
// index for GetFilterInfo and Convert) and the two formats described in
// full.
struct RegisteredInterface {
  std::u16string dllPath;
  std::uint32_t number = 0;
  DataType source;
  DataType destination;
};

// In the manager's interface table: the formats as entries of its type
// table, which never changes once the manager exists.
struct FilterInterface {
  std::u16string dllPath;
  std::uint32_t number = 0;
  const DataType* source = nullptr;
  const DataType* destination = nullptr;
};

// Positions in the interface table; each step's destination is the next
// one's source.
using ConversionChain = std::vector<std::size_t>;

}  // namespace db_filter

#endif
