// The texts the converter prints for a person: the help (--help), the short
// usage after a command-line error, and the list of formats and filters
// (--list). Lines end in "\n".
#ifndef RUVO_CONVERTER_CORE_LISTING_H
#define RUVO_CONVERTER_CORE_LISTING_H

#include <string>
#include <string_view>

#include "filters/host/manager.h"

namespace converter {

// The synopsis lines, "使い方: PROGRAM ...".
std::u16string usageText(std::u16string_view programName);
// The synopsis, the options, the aliases and the exit codes.
std::u16string helpText(std::u16string_view programName);
// "PROGRAM VERSION", the version of the release the program belongs to.
std::u16string versionText(std::u16string_view programName);
// The folder searched, every format of the type table (alias, name, whether
// it can be read and written, patterns) and every conversion interface.
std::u16string formatListText(const db_filter::Manager& manager, std::u16string_view filterFolder);

}  // namespace converter

#endif
