// The bodies of a filter library's three exports, shared by every filter
// library of the system: each library has its own table of interfaces and
// hands it to these, so that the argument checks and the rule that nothing
// unwinds into the caller live in one place.
#ifndef RUVO_FILTERS_FILTER_EXPORTS_H
#define RUVO_FILTERS_FILTER_EXPORTS_H

#include <cstdint>

#include "filters/filter_abi.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

// The Windows build names its exports in the library's .def file; elsewhere
// the library is built with hidden visibility and the three are made
// visible.
#if defined(_WIN32)
#define FILTER_EXPORT
#else
#define FILTER_EXPORT __attribute__((visibility("default")))
#endif

// A library's table of interfaces: the description of an index (null
// outside the table) and the conversion it runs (tansy::Exception on
// failure).
struct FilterTable {
  const FilterInfo* (*info)(std::int32_t index);
  void (*run)(std::int32_t index, tansy::InputStream& in, tansy::OutputStream& out);
};

// GetFilterInfo: copies the description; nothing outside the table.
void exportFilterInfo(const FilterTable& table, std::int32_t index, FilterInfo* out);
// Convert: false for an index outside the table, a missing argument record
// or callback, and for every failure of the conversion, whatever was
// thrown (an exception that unwound into the caller's frames would take
// the keyword manager down, and false is all the interface can report).
// Every outcome is also kept for GetLastConvertMessage (below).
bool exportConvert(const FilterTable& table, std::int32_t index, const ConvertArgs* args);
// GetLastConvertMessage: how the calling thread's last exportConvert ended;
// the detail of the error that failed it (empty when it had none), and
// memory exhaustion told apart from bad data. Before any conversion: a
// success with no detail.
void exportLastConvertMessage(ConvertMessage* out);

#endif
