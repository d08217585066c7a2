#include "converter/core/type_names.h"

#include "utility/text/char_class.h"

namespace converter {

using db_filter::DataType;

const std::vector<TypeAlias>& typeAliases() {
  static const std::vector<TypeAlias> aliases = {
      {u"ruvo10", db_filter::kNativeVersion, u"", u"Ruvo コマンドデータベース ver 1.0"},
      {u"ruvo01", 0x100, u"", u"Ruvo コマンドデータベース ver 0.1"},
      {u"xml", 0, u"Ruvo ver 0.2 XMLファイル", u"Ruvo ver 0.2 XMLファイル"},
      {u"kws", 0, u"RealOpener キーワードファイル", u"RealOpener キーワードファイル"},
      {u"csv", 0, u"CSVファイル (UTF-8, 履歴なし)", u"CSVファイル (UTF-8, 履歴なし)"},
      {u"tsv", 0, u"TSVファイル (UTF-8, 履歴なし)", u"TSVファイル (UTF-8, 履歴なし)"},
      {u"repair", 0, u"Ruvo コマンドデータベース ver 1.0 破損データ",
       u"破損した ver 1.0 のファイルを修復しながら読み込む (入力のみ)"},
      {u"auto", db_filter::kAllFormatsVersion, u"",
       u"形式を判定する (入力のみ、--from を省いたときと同じ)"},
  };
  return aliases;
}

std::u16string_view aliasOf(const DataType& type) {
  for (const TypeAlias& a : typeAliases()) {
    if (db_filter::sameFormat(type, a.type_version, a.type_name)) return a.alias;
  }
  return {};
}

const DataType* findNamedType(const std::vector<const DataType*>& types, std::u16string_view text) {
  for (const DataType* type : types) {
    if (type->type_name == text) return type;
  }
  for (const TypeAlias& a : typeAliases()) {
    if (tansy::compareNoCase(a.alias, text) != 0) continue;
    for (const DataType* type : types) {
      if (db_filter::sameFormat(*type, a.type_version, a.type_name)) return type;
    }
    return nullptr;
  }
  return nullptr;
}

std::u16string_view fileNameOf(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"/\\");
  return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

std::vector<const DataType*> typesForFileName(const std::vector<const DataType*>& types,
                                              std::u16string_view path) {
  const std::u16string_view name = fileNameOf(path);
  std::vector<const DataType*> matching;
  for (const DataType* type : types) {
    if (db_filter::matchesAnyPattern(*type, name)) matching.push_back(type);
  }
  return matching;
}

}  // namespace converter
