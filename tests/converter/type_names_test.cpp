// Naming formats on the command line: exact type names, aliases in any case,
// aliases of formats no installed library offers, and the output format that
// an output file's name decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/core/type_names.h"
#include "filters/host/filters_initalizer.h"
#include "filters/host/manager.h"
#include "tests/converter/converter_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using db_filter::DataType;
using db_filter::Manager;

std::vector<const DataType*> everyType(const Manager& manager) {
  std::vector<const DataType*> types;
  for (const DataType& type : manager.typeTable()) types.push_back(&type);
  return types;
}

std::u16string nameOf(const DataType* type) {
  return type == nullptr ? u"(none)" : type->type_name;
}

struct Named {
  std::u16string text;
  std::u16string typeName;  // "(none)" when the text names nothing
};

TEST(TypeNames, ExactNamesAndAliasesInAnyCase) {
  const auto types = everyType(converter_test::stagedManager());
  const Named cases[] = {
      {u"Ruvo ver 0.2 XMLファイル", u"Ruvo ver 0.2 XMLファイル"},
      {u"xml", u"Ruvo ver 0.2 XMLファイル"},
      {u"XML", u"Ruvo ver 0.2 XMLファイル"},
      {u"Xml", u"Ruvo ver 0.2 XMLファイル"},
      {u"ruvo10", u"Ruvo コマンドデータベース ver 1.0"},
      {u"RUVO10", u"Ruvo コマンドデータベース ver 1.0"},
      {u"ruvo01", u"Ruvo コマンドデータベース ver 0.1"},
      {u"kws", u"RealOpener キーワードファイル"},
      {u"csv", u"CSVファイル (UTF-8, 履歴なし)"},
      {u"TSV", u"TSVファイル (UTF-8, 履歴なし)"},
      {u"repair", u"Ruvo コマンドデータベース ver 1.0 破損データ"},
      {u"auto", u"すべてのファイル形式"},
      {u"すべてのファイル形式", u"すべてのファイル形式"},
      {u"CSVファイル (UTF-8, 履歴なし)", u"CSVファイル (UTF-8, 履歴なし)"},
      // Type names are exact, as the keyword manager's command line takes
      // them: no other case, no spaces around, no patterns.
      {u"ruvo ver 0.2 xmlファイル", u"(none)"},
      {u"Ruvo ver 0.2 XMLファイル ", u"(none)"},
      {u" xml", u"(none)"},
      {u"*.xml", u"(none)"},
      {u"ｘｍｌ", u"(none)"},
      {u"0x201", u"(none)"},
      {u"", u"(none)"},
  };
  for (const Named& c : cases) {
    SCOPED_TRACE(test_support::toUtf8(c.text));
    EXPECT_EQ(c.typeName, nameOf(converter::findNamedType(types, c.text)));
  }
}

// Without Tabular installed its aliases name nothing; Lintel's still work.
TEST(TypeNames, AnAliasOfAFormatNotInstalledNamesNothing) {
  std::vector<db_filter::RegisteredInterface> lintelOnly;
  db_filter::FiltersInitalizer::registerLibrary(converter_test::stagedLintel(), lintelOnly);
  const Manager manager(lintelOnly);
  const auto types = everyType(manager);
  EXPECT_EQ(u"(none)", nameOf(converter::findNamedType(types, u"csv")));
  EXPECT_EQ(u"(none)", nameOf(converter::findNamedType(types, u"tsv")));
  EXPECT_EQ(u"RealOpener キーワードファイル", nameOf(converter::findNamedType(types, u"kws")));

  // With no libraries at all only the native format and detection remain.
  const Manager bare;
  const auto builtIn = everyType(bare);
  EXPECT_EQ(u"(none)", nameOf(converter::findNamedType(builtIn, u"xml")));
  EXPECT_EQ(u"Ruvo コマンドデータベース ver 1.0",
            nameOf(converter::findNamedType(builtIn, u"ruvo10")));
  EXPECT_EQ(u"すべてのファイル形式", nameOf(converter::findNamedType(builtIn, u"auto")));
}

TEST(TypeNames, EveryStagedFormatHasAnAlias) {
  for (const DataType& type : converter_test::stagedManager().typeTable()) {
    SCOPED_TRACE(test_support::toUtf8(type.type_name));
    EXPECT_FALSE(converter::aliasOf(type).empty());
  }
  EXPECT_EQ(u"", converter::aliasOf(DataType{0, u"Something else", {u"*.x"}}));
}

struct ForName {
  std::u16string path;
  std::vector<std::u16string> typeNames;
};

TEST(TypeNames, TheOutputNameDecidesAmongWritableFormats) {
  const auto& saveList = converter_test::stagedManager().saveList();
  const ForName cases[] = {
      {u"out.xml", {u"Ruvo ver 0.2 XMLファイル"}},
      {u"C:/data/list.kws", {u"RealOpener キーワードファイル"}},
      // A Windows path's name is after the last backslash.
      {u"C:\\data\\cmd_db", {u"Ruvo コマンドデータベース ver 0.1"}},
      {u"old.CmdDB", {u"Ruvo コマンドデータベース ver 0.1"}},
      {u"/tmp/表.csv", {u"CSVファイル (UTF-8, 履歴なし)"}},
      {u"a.tsv", {u"TSVファイル (UTF-8, 履歴なし)"}},
      // The repairing reader shares the pattern but writes nothing.
      {u"DB.ruvo_bin_10", {u"Ruvo コマンドデータベース ver 1.0"}},
      // Patterns match by code units, case and all.
      {u"OUT.XML", {}},
      {u"out.xml.bak", {}},
      {u"cmd_db.txt", {}},
      {u"noextension", {}},
  };
  for (const ForName& c : cases) {
    SCOPED_TRACE(test_support::toUtf8(c.path));
    std::vector<std::u16string> names;
    for (const DataType* type : converter::typesForFileName(saveList, c.path))
      names.push_back(type->type_name);
    EXPECT_EQ(c.typeNames, names);
  }
}

TEST(TypeNames, SeveralFormatsMayClaimOneName) {
  const DataType a{0, u"A", {u"*.dat"}};
  const DataType b{0, u"B", {u"x*", u"*.dat"}};
  const DataType c{0, u"C", {u"*.c"}};
  const std::vector<const DataType*> types{&a, &b, &c};
  EXPECT_EQ(2u, converter::typesForFileName(types, u"dir/x.dat").size());
  EXPECT_EQ(1u, converter::typesForFileName(types, u"dir/y.dat.c").size());
}

}  // namespace
