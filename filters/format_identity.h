// What names the formats of the filter libraries: the number and the type
// name the libraries describe an interface's data with, and the file-name
// patterns. The libraries, the filter host and the converter's names for
// the formats must agree on every one of them to the letter (the host keeps
// the first description of a type it meets, and knows a format outside the
// version sequence by its name alone), so they are written here once.
#ifndef RUVO_FILTERS_FORMAT_IDENTITY_H
#define RUVO_FILTERS_FORMAT_IDENTITY_H

#include <cstdint>

namespace format_identity {

// The database file ver 1.0: the native format of the programs.
inline constexpr std::uint32_t kVersion10 = 0x201;
inline constexpr char16_t kNameVer10[] = u"Ruvo コマンドデータベース ver 1.0";
inline constexpr char16_t kPatternsVer10[] = u"*.ruvo_bin_10";
// A damaged ver 1.0 file, read by the repairing reader.
inline constexpr char16_t kNameDamaged[] = u"Ruvo コマンドデータベース ver 1.0 破損データ";
// The older XML database.
inline constexpr std::uint32_t kVersion01 = 0x100;
inline constexpr char16_t kNameVer01[] = u"Ruvo コマンドデータベース ver 0.1";
inline constexpr char16_t kPatternsVer01[] = u"*.CmdDB,cmd_db";
// The XML exchange file and the other launcher's keyword file.
inline constexpr char16_t kNameXml[] = u"Ruvo ver 0.2 XMLファイル";
inline constexpr char16_t kPatternsXml[] = u"*.xml";
inline constexpr char16_t kNameKeywordFile[] = u"RealOpener キーワードファイル";
inline constexpr char16_t kPatternsKeywordFile[] = u"*.kws";
// The spreadsheet tables of Tabular.
inline constexpr char16_t kNameCsv[] = u"CSVファイル (UTF-8, 履歴なし)";
inline constexpr char16_t kPatternsCsv[] = u"*.csv";
inline constexpr char16_t kNameTsv[] = u"TSVファイル (UTF-8, 履歴なし)";
inline constexpr char16_t kPatternsTsv[] = u"*.tsv";

}  // namespace format_identity

#endif
