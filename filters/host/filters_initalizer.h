// Registration of the conversion filter libraries found in one folder
// ("DB_Filters" beside the program): every library is loaded once, asked for
// its conversion interfaces, and freed again; the descriptions it gave are
// copied, and the manager is built from them.
//
// A library that fails in any way (cannot be loaded, lacks an export, throws,
// describes a conversion from a format to itself) is skipped alone, and a
// folder that is missing or cannot be listed gives no filters at all:
// start-up never ends here.
#ifndef RUVO_FILTERS_HOST_FILTERS_INITALIZER_H
#define RUVO_FILTERS_HOST_FILTERS_INITALIZER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "filters/host/filter_interface.h"
#include "utility/exception.h"

namespace db_filter {

// "Initalizer" is the name the system has always used: keep it as spelled.
class FiltersInitalizer {
 public:
  class RegisterDllFail : public tansy::Exception {
   public:
    RegisterDllFail();
  };

  static constexpr std::int32_t kMaxInterfaces = 256;
  // Longer texts from a library are not taken; its interface is skipped.
  static constexpr std::size_t kMaxTextUnits = 4096;

  // The folder "DB_Filters" beside the running program.
  static std::u16string programFolder();

  // Registers every library (by its file extension) of the folder, an
  // absolute "/"-separated path, in the order the folder lists them.
  explicit FiltersInitalizer(const std::u16string& folder);

  const std::vector<RegisteredInterface>& interfaces() const { return interfaces_; }

  // Registers one library by its full path, appending its interfaces to
  // found. Throws tansy::WinApiError when it cannot be loaded and
  // RegisterDllFail when an export is missing or an interface converts a
  // format into itself (the interfaces before that one stay in found), and
  // tansy::Exception when one of the library's functions throws.
  static void registerLibrary(const std::u16string& path, std::vector<RegisteredInterface>& found);

 private:
  std::vector<RegisteredInterface> interfaces_;
};

}  // namespace db_filter

#endif
