// A filter library loaded by path with its three exports bound by name, the
// way the keyword manager loads every library of "DB_Filters", and the
// optional fourth when it is there.
#ifndef TESTS_FILTERS_FILTER_LIBRARY_H
#define TESTS_FILTERS_FILTER_LIBRARY_H

#include <string>

#include "filters/filter_abi.h"

class FilterLibrary {
 public:
  // Throws std::runtime_error when the library or one of the names is
  // missing.
  explicit FilterLibrary(const std::string& path);
  ~FilterLibrary();
  FilterLibrary(const FilterLibrary&) = delete;
  FilterLibrary& operator=(const FilterLibrary&) = delete;

  GetInterfaceCountFunction getInterfaceCount = nullptr;
  GetFilterInfoFunction getFilterInfo = nullptr;
  ConvertFunction convert = nullptr;
  // The optional export of the system's own libraries; null when absent.
  GetLastConvertMessageFunction getLastConvertMessage = nullptr;

 private:
  void* handle_ = nullptr;
};

#endif
