// The four conversions of Tabular: their info records and how each joins a
// reader and a writer through a FilterDatabase.
#ifndef RUVO_FILTERS_TABULAR_TABULAR_INTERFACES_H
#define RUVO_FILTERS_TABULAR_TABULAR_INTERFACES_H

#include <cstdint>

#include "filters/filter_abi.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

constexpr std::int32_t kTabularInterfaceCount = 4;

// The record of interface index, or nullptr outside 0 to 3.
const FilterInfo* tabularFilterInfo(std::int32_t index);

// Runs interface index: reads the whole source into a database, then writes
// the destination from it, so nothing reaches `out` before the source has
// been read completely. Throws what the reader or writer throws, and
// std::out_of_range for an index outside 0 to 3.
void runTabularConversion(std::int32_t index, tansy::InputStream& in, tansy::OutputStream& out);

#endif
