#include "filters/filter_interfaces.h"

#include <stdexcept>
#include <utility>

#include "filters/binary_format.h"
#include "filters/cmd_db_format.h"
#include "filters/filter_database.h"
#include "filters/keyword_file_format.h"
#include "filters/xml_exchange_format.h"

namespace {

constexpr std::uint32_t kVersion01 = 0x100;
constexpr std::uint32_t kVersion10 = 0x201;
constexpr char16_t kNameVer01[] = u"Ruvo コマンドデータベース ver 0.1";
constexpr char16_t kPatternsVer01[] = u"*.CmdDB,cmd_db";
constexpr char16_t kNameVer10[] = u"Ruvo コマンドデータベース ver 1.0";
constexpr char16_t kNameDamaged[] = u"Ruvo コマンドデータベース ver 1.0 破損データ";
constexpr char16_t kPatternsVer10[] = u"*.ruvo_bin_10";
constexpr char16_t kNameXml[] = u"Ruvo ver 0.2 XMLファイル";
constexpr char16_t kPatternsXml[] = u"*.xml";
constexpr char16_t kNameKeywordFile[] = u"RealOpener キーワードファイル";
constexpr char16_t kPatternsKeywordFile[] = u"*.kws";

const FilterInfo kInfos[kInterfaceCount] = {
    {kVersion01, kNameVer01, kPatternsVer01, kVersion10, kNameVer10, kPatternsVer10},
    {kVersion10, kNameVer10, kPatternsVer10, kVersion01, kNameVer01, kPatternsVer01},
    {kVersion10, kNameVer10, kPatternsVer10, 0, kNameXml, kPatternsXml},
    {0, kNameDamaged, kPatternsVer10, kVersion10, kNameVer10, kPatternsVer10},
    {0, kNameKeywordFile, kPatternsKeywordFile, kVersion10, kNameVer10, kPatternsVer10},
    {kVersion10, kNameVer10, kPatternsVer10, 0, kNameKeywordFile, kPatternsKeywordFile},
    {0, kNameXml, kPatternsXml, kVersion10, kNameVer10, kPatternsVer10},
};

FilterDatabase readSource(std::int32_t index, tansy::InputStream& in) {
  FilterDatabase database;
  switch (index) {
    case 0: readCmdDbFile(in, database); break;
    case 1:
    case 2:
    case 5: database = readBinaryDatabase(in, BinaryReading::Strict); break;
    case 3: database = readBinaryDatabase(in, BinaryReading::Tolerant); break;
    case 4: readKeywordFile(in, database); break;
    case 6: readXmlExchangeFile(in, database); break;
    default: throw std::out_of_range("no such filter interface");
  }
  return database;
}

void writeDestination(std::int32_t index, FilterDatabase database, tansy::OutputStream& out) {
  switch (index) {
    case 1: writeCmdDbFile(database, out); break;
    case 2: writeXmlExchangeFile(database, out); break;
    case 5: writeKeywordFile(database, out); break;
    default: writeBinaryDatabase(std::move(database), out); break;
  }
}

}  // namespace

const FilterInfo* filterInfo(std::int32_t index) {
  return index >= 0 && index < kInterfaceCount ? &kInfos[index] : nullptr;
}

void runConversion(std::int32_t index, tansy::InputStream& in, tansy::OutputStream& out) {
  FilterDatabase database = readSource(index, in);
  writeDestination(index, std::move(database), out);
}
