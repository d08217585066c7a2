// Registration of the libraries of a "DB_Filters" folder: the real filter
// library, and fake ones that break every rule one at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "filters/host/filters_initalizer.h"
#include "filters/host/manager.h"
#include "tests/filters/host/host_test_support.h"
#include "utility/file/path.h"
#include "utility/system/dynamic_library.h"
#include "utility/text/value_conversion.h"

namespace {

using db_filter::FiltersInitalizer;

std::u16string libraryName(const std::u16string& stem) {
  return stem + u"." + std::u16string(tansy::dynamic_library::fileExtension());
}

// Interfaces per library file name.
std::map<std::u16string, std::size_t> countsByLibrary(const FiltersInitalizer& registration) {
  std::map<std::u16string, std::size_t> counts;
  for (const auto& r : registration.interfaces()) ++counts[tansy::namePart(r.dllPath)];
  return counts;
}

TEST(FilterRegistrationTest, NoFolderOrAFileInItsPlaceGivesNoFilters) {
  test_support::TempDir dir;
  EXPECT_TRUE(FiltersInitalizer(dir.file(u"DB_Filters")).interfaces().empty());
  dir.writeFile(u"DB_Filters", "not a folder");
  EXPECT_TRUE(FiltersInitalizer(dir.file(u"DB_Filters")).interfaces().empty());
  const db_filter::Manager manager(FiltersInitalizer(dir.file(u"DB_Filters")).interfaces());
  ASSERT_EQ(2u, manager.typeTable().size());
  EXPECT_EQ(0x201u, manager.typeTable()[0].type_version);
  EXPECT_EQ(0xFF01u, manager.typeTable()[1].type_version);
  EXPECT_EQ(2u, manager.loadList().size());
  EXPECT_EQ(1u, manager.saveList().size());
}

TEST(FilterRegistrationTest, TheFilterLibraryGivesItsSevenInterfaces) {
  host_test::FilterFolder folder;
  folder.add(host_test::lintelPath());
  const FiltersInitalizer registration(folder.path());
  ASSERT_EQ(7u, registration.interfaces().size());
  for (std::uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(i, registration.interfaces()[i].number);
    EXPECT_EQ(folder.path() + u"/" + tansy::namePart(host_test::lintelPath()),
              registration.interfaces()[i].dllPath);
  }
  const auto& xml = registration.interfaces()[2].destination;
  EXPECT_EQ(0u, xml.type_version);
  EXPECT_EQ(u"Ruvo ver 0.2 XMLファイル", xml.type_name);
  EXPECT_EQ(std::vector<std::u16string>{u"*.xml"}, xml.patterns);
  EXPECT_EQ((std::vector<std::u16string>{u"*.CmdDB", u"cmd_db"}),
            registration.interfaces()[0].source.patterns);
}

// Every broken library is skipped alone: the good ones beside them register
// as if they were on their own.
TEST(FilterRegistrationTest, BrokenLibrariesAreSkippedAlone) {
  host_test::FilterFolder folder;
  folder.add(host_test::lintelPath());
  for (const char16_t* name :
       {u"fake_no_exports", u"fake_missing_convert", u"fake_null_strings", u"fake_negative_count",
        u"fake_huge_count", u"fake_long_text", u"fake_self_conversion"}) {
    folder.add(host_test::fakeLibrary(name));
  }
#if KM_FOREIGN_UNWIND
  folder.add(host_test::fakeLibrary(u"fake_throwing"));
#endif
  // Not a library at all, under a library's name; and a library under the
  // upper-case extension, which counts as well.
  folder.addFile(libraryName(u"garbage"), std::string(4096, 'x'));
  folder.add(
      host_test::fakeLibrary(u"fake_chain_b"),
      u"UPPER." + tansy::toUpperText(std::u16string(tansy::dynamic_library::fileExtension())));
  folder.add(host_test::fakeLibrary(u"fake_chain_a"), u"fake_chain_a.txt");

  const FiltersInitalizer registration(folder.path());
  const std::map<std::u16string, std::size_t> expected = {
      {tansy::namePart(host_test::lintelPath()), 7},
      // null texts read as empty ones
      {libraryName(u"fake_null_strings"), 1},
      // at most 256 are asked for
      {libraryName(u"fake_huge_count"), 256},
      // the interface with a text past 4 096 units goes, the next one stays
      {libraryName(u"fake_long_text"), 1},
      // the interfaces before one that converts a format into itself stay
      {libraryName(u"fake_self_conversion"), 1},
      {u"UPPER." + tansy::toUpperText(std::u16string(tansy::dynamic_library::fileExtension())), 2},
  };
  EXPECT_EQ(expected, countsByLibrary(registration));

  for (const auto& r : registration.interfaces()) {
    if (tansy::namePart(r.dllPath) == libraryName(u"fake_null_strings")) {
      EXPECT_EQ(0x140u, r.source.type_version);
      EXPECT_EQ(u"", r.source.type_name);
      EXPECT_EQ(std::vector<std::u16string>{u""}, r.source.patterns);
    }
    if (tansy::namePart(r.dllPath) == libraryName(u"fake_long_text")) {
      EXPECT_EQ(1u, r.number);
      EXPECT_EQ(0x191u, r.source.type_version);
    }
  }
}

// A library that a filter needs is looked for beside the filter, never in
// the current folder: a copy planted there is not loaded in its place.
TEST(FilterRegistrationTest, ADependencyPlantedInTheCurrentFolderIsNotLoaded) {
  tansy::dynamic_library::restrictSearchPath();
  const std::filesystem::path before = std::filesystem::current_path();
  test_support::TempDir current;
  const std::u16string dependency = libraryName(u"fake_dependency");
  host_test::copyFile(tansy::normalizePath(KM_FAKE_DIR) + u"/planted/" + dependency,
                      current.file(dependency));
  std::filesystem::current_path(std::filesystem::path(current.path()));

  host_test::FilterFolder withDependency;
  withDependency.add(host_test::fakeLibrary(u"fake_dependent"));
  withDependency.add(host_test::fakeLibrary(u"fake_dependency"));
  const FiltersInitalizer genuine(withDependency.path());

  host_test::FilterFolder without;
  without.add(host_test::fakeLibrary(u"fake_dependent"));
  const FiltersInitalizer planted(without.path());

  std::filesystem::current_path(before);
  // The genuine dependency answers one interface, the planted one three.
  EXPECT_EQ(1u, genuine.interfaces().size());
  EXPECT_EQ(0u, planted.interfaces().size());
}

TEST(FilterRegistrationTest, OneLibraryAlone) {
  std::vector<db_filter::RegisteredInterface> found;
  EXPECT_THROW(
      FiltersInitalizer::registerLibrary(host_test::fakeLibrary(u"fake_no_exports"), found),
      FiltersInitalizer::RegisterDllFail);
  try {
    FiltersInitalizer::registerLibrary(host_test::fakeLibrary(u"fake_self_conversion"), found);
    FAIL() << "a conversion of a format into itself was taken";
  } catch (const FiltersInitalizer::RegisterDllFail& e) {
    EXPECT_EQ(u"すべてのデータ変換用インターフェイスが実装されていません。", e.detail());
    EXPECT_EQ(tansy::ErrorKind::Other, e.kind());
  }
  EXPECT_EQ(1u, found.size());

#if KM_FOREIGN_UNWIND
  // What the library throws ends inside registration (while the library is
  // still loaded), as a failure of that library.
  EXPECT_THROW(FiltersInitalizer::registerLibrary(host_test::fakeLibrary(u"fake_throwing"), found),
               tansy::Exception);
#endif

  test_support::TempDir dir;
  const std::u16string missing = dir.file(libraryName(u"missing"));
  try {
    FiltersInitalizer::registerLibrary(missing, found);
    FAIL() << "a missing library was loaded";
  } catch (const tansy::WinApiError& e) {
    EXPECT_EQ(missing, e.detail());
    EXPECT_EQ(126u, e.errorCode()) << "ERROR_MOD_NOT_FOUND, as the system loader answers";
  }
}

}  // namespace
