#include "converter/core/type_names.h"

#include "filters/format_identity.h"
#include "utility/text/char_class.h"

namespace converter {

using db_filter::DataType;
using namespace format_identity;

const std::vector<TypeAlias>& typeAliases() {
  static const std::vector<TypeAlias> aliases = {
      {u"ruvo10", kVersion10, u"", kNameVer10},
      {u"ruvo01", kVersion01, u"", kNameVer01},
      {u"xml", 0, kNameXml, kNameXml},
      {u"kws", 0, kNameKeywordFile, kNameKeywordFile},
      {u"csv", 0, kNameCsv, kNameCsv},
      {u"tsv", 0, kNameTsv, kNameTsv},
      {u"repair", 0, kNameDamaged, u"破損した ver 1.0 のファイルを修復しながら読み込む (入力のみ)"},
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
