#include "filters/tabular/tabular_interfaces.h"

#include <stdexcept>
#include <utility>

#include "filters/binary_format.h"
#include "filters/filter_database.h"
#include "filters/format_identity.h"
#include "filters/tabular/table_format.h"

namespace {

// The database file ver 1.0 is described exactly as Lintel describes it
// (format_identity.h): the keyword manager keeps the first description of a
// type it meets, and which library it meets first depends on the order of
// the folder.
//
// A type outside the version sequence is known by its name alone, so each
// table has one name that both of its interfaces use: the keyword manager
// then sees one type that it can load and save (and find again from a
// recent-file entry or a command line), and chains through ver 1.0 meet. The
// name says what the file lacks, since it is all the user sees of a type.
using namespace format_identity;

FilterDatabase readVer10(tansy::InputStream& in) {
  return readBinaryDatabase(in, BinaryReading::Strict);
}
FilterDatabase readCsv(tansy::InputStream& in) {
  FilterDatabase database;
  readTable(in, TableDialect::Csv, database);
  return database;
}
FilterDatabase readTsv(tansy::InputStream& in) {
  FilterDatabase database;
  readTable(in, TableDialect::Tsv, database);
  return database;
}
void writeVer10(FilterDatabase database, tansy::OutputStream& out) {
  writeBinaryDatabase(std::move(database), out);
}
void writeCsv(FilterDatabase database, tansy::OutputStream& out) {
  writeTable(database, TableDialect::Csv, out);
}
void writeTsv(FilterDatabase database, tansy::OutputStream& out) {
  writeTable(database, TableDialect::Tsv, out);
}

// Everything an interface index means, in one row: its description and the
// reader and writer its conversion runs.
struct FilterInterface {
  FilterInfo info;
  FilterDatabase (*read)(tansy::InputStream& in);
  void (*write)(FilterDatabase database, tansy::OutputStream& out);
};

const FilterInterface kInterfaces[kTabularInterfaceCount] = {
    {{kVersion10, kNameVer10, kPatternsVer10, 0, kNameCsv, kPatternsCsv}, readVer10, writeCsv},
    {{0, kNameCsv, kPatternsCsv, kVersion10, kNameVer10, kPatternsVer10}, readCsv, writeVer10},
    {{kVersion10, kNameVer10, kPatternsVer10, 0, kNameTsv, kPatternsTsv}, readVer10, writeTsv},
    {{0, kNameTsv, kPatternsTsv, kVersion10, kNameVer10, kPatternsVer10}, readTsv, writeVer10},
};

}  // namespace

const FilterInfo* tabularFilterInfo(std::int32_t index) {
  return index >= 0 && index < kTabularInterfaceCount ? &kInterfaces[index].info : nullptr;
}

void runTabularConversion(std::int32_t index, tansy::InputStream& in, tansy::OutputStream& out) {
  if (index < 0 || index >= kTabularInterfaceCount) {
    throw std::out_of_range("no such filter interface");
  }
  const FilterInterface& filter = kInterfaces[index];
  filter.write(filter.read(in), out);
}
