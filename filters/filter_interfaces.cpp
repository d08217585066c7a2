#include "filters/filter_interfaces.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "filters/binary_format.h"
#include "filters/cmd_db_format.h"
#include "filters/filter_database.h"
#include "filters/format_identity.h"
#include "filters/keyword_file_format.h"
#include "filters/xml_exchange_format.h"

namespace {

using namespace format_identity;

// The readers and writers of the formats, each taking the database by the
// form its format code wants. A reader that meets the usages after the
// commands runs alongside beside reading them; the others ignore it.
FilterDatabase readVer01(tansy::InputStream& in, const CommandsAlongside& alongside) {
  FilterDatabase database;
  readCmdDbFile(in, database, alongside);
  return database;
}
FilterDatabase readVer10(tansy::InputStream& in, const CommandsAlongside&) {
  return readBinaryDatabase(in, BinaryReading::Strict);
}
FilterDatabase readDamaged(tansy::InputStream& in, const CommandsAlongside&) {
  return readBinaryDatabase(in, BinaryReading::Tolerant);
}
FilterDatabase readKeywords(tansy::InputStream& in, const CommandsAlongside&) {
  FilterDatabase database;
  readKeywordFile(in, database);
  return database;
}
FilterDatabase readXml(tansy::InputStream& in, const CommandsAlongside& alongside) {
  FilterDatabase database;
  readXmlExchangeFile(in, database, alongside);
  return database;
}
void writeVer01(FilterDatabase database, tansy::OutputStream& out) {
  writeCmdDbFile(database, out);
}
void writeVer10(FilterDatabase database, tansy::OutputStream& out) {
  writeBinaryDatabase(std::move(database), out);
}
void writeKeywords(FilterDatabase database, tansy::OutputStream& out) {
  writeKeywordFile(database, out);
}
void writeXml(FilterDatabase database, tansy::OutputStream& out) {
  writeXmlExchangeFile(database, out);
}

// Everything an interface index means, in one row: its description and the
// reader and writer its conversion runs.
struct FilterInterface {
  FilterInfo info;
  FilterDatabase (*read)(tansy::InputStream& in, const CommandsAlongside& alongside);
  void (*write)(FilterDatabase database, tansy::OutputStream& out);
};

const FilterInterface kInterfaces[kInterfaceCount] = {
    {{kVersion01, kNameVer01, kPatternsVer01, kVersion10, kNameVer10, kPatternsVer10},
     readVer01,
     writeVer10},
    {{kVersion10, kNameVer10, kPatternsVer10, kVersion01, kNameVer01, kPatternsVer01},
     readVer10,
     writeVer01},
    {{kVersion10, kNameVer10, kPatternsVer10, 0, kNameXml, kPatternsXml}, readVer10, writeXml},
    {{0, kNameDamaged, kPatternsVer10, kVersion10, kNameVer10, kPatternsVer10},
     readDamaged,
     writeVer10},
    {{0, kNameKeywordFile, kPatternsKeywordFile, kVersion10, kNameVer10, kPatternsVer10},
     readKeywords,
     writeVer10},
    {{kVersion10, kNameVer10, kPatternsVer10, 0, kNameKeywordFile, kPatternsKeywordFile},
     readVer10,
     writeKeywords},
    {{0, kNameXml, kPatternsXml, kVersion10, kNameVer10, kPatternsVer10}, readXml, writeVer10},
};

}  // namespace

const FilterInfo* filterInfo(std::int32_t index) {
  return index >= 0 && index < kInterfaceCount ? &kInterfaces[index].info : nullptr;
}

void runConversion(std::int32_t index, tansy::InputStream& in, tansy::OutputStream& out) {
  if (index < 0 || index >= kInterfaceCount) throw std::out_of_range("no such filter interface");
  const FilterInterface& filter = kInterfaces[index];
  if (filter.write != writeVer10) {
    filter.write(filter.read(in, {}), out);
    return;
  }
  // The commands of a ver 1.0 file are laid out (their pool sorted) while the
  // reader is still busy with the usages.
  std::optional<CommandPart> part;
  FilterDatabase database =
      filter.read(in, [&part](const std::vector<Command>& commands) { part.emplace(commands); });
  if (part) {
    writeBinaryDatabase(std::move(database), std::move(*part), out);
  } else {
    writeBinaryDatabase(std::move(database), out);
  }
}
