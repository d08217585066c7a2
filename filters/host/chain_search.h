// Finding a chain of conversions from one format to another in the
// manager's interface table, which is ordered by source format and then by
// the destination's number.
//
// Towards a format with a number the search walks the version sequence:
// upwards it tries the largest step that does not pass the target first,
// downwards the smallest that does not pass below it, and backs up when a
// path ends; every step moves on to a later (upwards) or earlier
// (downwards) part of the table, so no chain is longer than the table and
// cycles cannot trap it. A format without a number (0) is reached by its
// direct conversion from the source when there is one, else through the
// shortest chain found to one of the formats that convert into it.
#ifndef RUVO_FILTERS_HOST_CHAIN_SEARCH_H
#define RUVO_FILTERS_HOST_CHAIN_SEARCH_H

#include <cstddef>
#include <optional>
#include <vector>

#include "filters/host/data_type.h"
#include "filters/host/filter_interface.h"

namespace db_filter {

// The chain from source to target, empty when the two are the same format;
// none when there is no chain. table must be in interface order.
std::optional<ConversionChain> findChain(const std::vector<FilterInterface>& table,
                                         const DataType& source, const DataType& target);

}  // namespace db_filter

#endif
