// The seven conversions of Lintel: their info records and how each joins a
// reader and a writer through a FilterDatabase.
#ifndef RUVO_FILTERS_FILTER_INTERFACES_H
#define RUVO_FILTERS_FILTER_INTERFACES_H

#include <cstddef>
#include <cstdint>

#include "filters/filter_abi.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

constexpr std::int32_t kInterfaceCount = 7;

// The record of interface index, or nullptr outside 0 to 6.
const FilterInfo* filterInfo(std::int32_t index);

// Runs interface index: reads the whole source into a database, then writes
// the destination from it, so nothing reaches `out` before the source has
// been read completely. Throws what the reader or writer throws, and
// std::out_of_range for an index outside 0 to 6.
void runConversion(std::int32_t index, tansy::InputStream& in, tansy::OutputStream& out);

#endif
