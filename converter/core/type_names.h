// How the command line names the formats: by the type name the filter list
// shows (exactly, as the keyword manager's command line takes it), or by a
// short alias, matched without regard to case.
//
// The aliases are a promise of the command line, so they are fixed here
// rather than taken from whatever libraries are installed: each names a
// format the way the filter libraries describe it (by its number for the
// formats in the version sequence, else by its type name). An alias whose
// format no installed library offers names nothing.
#ifndef RUVO_CONVERTER_CORE_TYPE_NAMES_H
#define RUVO_CONVERTER_CORE_TYPE_NAMES_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "filters/host/data_type.h"

namespace converter {

struct TypeAlias {
  std::u16string_view alias;  // lower case
  std::uint32_t type_version;
  std::u16string_view type_name;  // compared only when type_version is 0
  std::u16string_view meaning;    // for the help text
};

// ruvo10, ruvo01, xml, kws, csv, tsv, repair, auto: in the order the help
// text lists them.
const std::vector<TypeAlias>& typeAliases();

// The alias of the format, or empty when it has none.
std::u16string_view aliasOf(const db_filter::DataType& type);

// The format among types that text names: a type name equal to it by code
// units, else the format of the alias equal to it without regard to case.
// Null when it names none of them.
const db_filter::DataType* findNamedType(const std::vector<const db_filter::DataType*>& types,
                                         std::u16string_view text);

// The formats among types whose patterns match the name part of the path
// (after the last "/" or "\"), in the order of types.
std::vector<const db_filter::DataType*> typesForFileName(
    const std::vector<const db_filter::DataType*>& types, std::u16string_view path);

// The name a path's patterns are matched against: its last part, with
// either separator.
std::u16string_view fileNameOf(std::u16string_view path);

}  // namespace converter

#endif
