// The filter manager over real libraries: the filter library of the
// system, and the fake chain libraries whose tagged formats show which
// conversions ran in which order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "filters/host/filters_initalizer.h"
#include "filters/host/manager.h"
#include "tests/filters/host/host_test_support.h"
#include "utility/stream/memory_stream.h"

namespace {

using db_filter::DataType;
using db_filter::Manager;

const char16_t kXml[] = u"Ruvo ver 0.2 XMLファイル";
const char16_t kKeywordFile[] = u"RealOpener キーワードファイル";
const char16_t kDamaged[] = u"Ruvo コマンドデータベース ver 1.0 破損データ";

class FilterManagerTest : public ::testing::Test {
 protected:
  // A manager over the libraries of a folder of its own.
  std::unique_ptr<Manager> managerWith(const std::vector<std::u16string>& libraries) {
    folders_.push_back(std::make_unique<host_test::FilterFolder>());
    for (const auto& library : libraries) folders_.back()->add(library);
    return std::make_unique<Manager>(
        db_filter::FiltersInitalizer(folders_.back()->path()).interfaces());
  }

  static std::vector<std::u16string> names(const std::vector<const DataType*>& list) {
    std::vector<std::u16string> out;
    for (const DataType* t : list) out.push_back(t->type_name);
    return out;
  }

  static const DataType& byName(const Manager& m, const char16_t* name) {
    for (const DataType& t : m.typeTable()) {
      if (t.type_name == name) return t;
    }
    throw std::runtime_error("no such format");
  }

  struct Loaded {
    FilterDatabase list;
    const DataType* type = nullptr;
  };
  static Loaded detect(const Manager& m, const std::string& bytes, const std::u16string& name,
                       const DataType* preferred = nullptr) {
    tansy::ViewInputStream in(bytes);
    db_filter::CommandListSink sink;
    m.loadWithDetection(in, preferred, name, sink);
    return Loaded{sink.list(), sink.loaded()};
  }
  static Loaded strict(const Manager& m, const std::string& bytes, const DataType& type,
                       const std::u16string& name = u"file") {
    tansy::ViewInputStream in(bytes);
    db_filter::CommandListSink sink;
    m.loadStrict(in, type, name, sink);
    return Loaded{sink.list(), sink.loaded()};
  }

  std::vector<std::unique_ptr<host_test::FilterFolder>> folders_;
};

// A keyword manager stays open for days, and every open and save runs the
// libraries (a detection several times): two thousand conversions here,
// more than a process has slots for a library that takes one per load, as
// one built with the mingw runtimes does.
TEST_F(FilterManagerTest, ThousandsOfConversionsInOneProcessAllWork) {
  const auto m = managerWith({host_test::lintelPath()});
  const FilterDatabase list = host_test::sampleList();
  const std::string xml = m->save(list, byName(*m, kXml));
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(xml, m->save(list, byName(*m, kXml))) << "save " << i;
    ASSERT_EQ(&byName(*m, kXml), detect(*m, xml, u"list.xml").type) << "open " << i;
  }
}

TEST_F(FilterManagerTest, ListsOfTheFilterLibrary) {
  const auto m = managerWith({host_test::lintelPath()});
  EXPECT_EQ((std::vector<std::u16string>{
                kKeywordFile, kXml, kDamaged, u"Ruvo コマンドデータベース ver 0.1",
                u"Ruvo コマンドデータベース ver 1.0", u"すべてのファイル形式"}),
            names(m->loadList()));
  EXPECT_EQ((std::vector<std::u16string>{kKeywordFile, kXml, u"Ruvo コマンドデータベース ver 0.1",
                                         u"Ruvo コマンドデータベース ver 1.0"}),
            names(m->saveList()));
  EXPECT_EQ(7u, m->interfaceTable().size());
  EXPECT_EQ(&m->native(), m->loadList()[4]);
  EXPECT_EQ(m->loadList()[1], Manager::find(m->loadList(), 0, kXml));
  EXPECT_EQ(nullptr, Manager::find(m->loadList(), 0, u"ruvo ver 0.2 xmlファイル"));
  EXPECT_EQ(m->loadList()[4], Manager::find(m->loadList(), 0x201, u"any name"));
  EXPECT_EQ(m->loadList()[0], Manager::findByName(m->loadList(), kKeywordFile));
  EXPECT_EQ(3u, Manager::indexOf(m->saveList(), &m->native()).value());
}

// Every format the library writes reads back to the same commands and
// history (the keyword file keeps neither comments nor history).
TEST_F(FilterManagerTest, SavesAndLoadsEveryFormat) {
  const auto m = managerWith({host_test::lintelPath()});
  const FilterDatabase list = host_test::sampleList();
  for (const DataType* type : m->saveList()) {
    SCOPED_TRACE(testing::PrintToString(type->type_name));
    const std::string bytes = m->save(list, *type);
    const Loaded back = strict(*m, bytes, *type);
    EXPECT_EQ(type, back.type);
    if (type->type_name == kKeywordFile) {
      EXPECT_EQ(list.commands.size(), back.list.commands.size());
      EXPECT_TRUE(back.list.history.empty());
    } else if (type->type_version == 0x100) {
      // ver 0.1 whitens comments and attaches usages by keyword.
      EXPECT_EQ(list.commands.size(), back.list.commands.size());
    } else {
      EXPECT_EQ(host_test::usageValues(list), host_test::usageValues(back.list));
    }
  }
  // Native bytes are the editor's own writing, and read straight.
  EXPECT_EQ(host_test::nativeBytes(list), m->save(list, m->native()));
}

TEST_F(FilterManagerTest, AChainRunsItsStepsInOrderAcrossLibraries) {
  const auto m = managerWith(
      {host_test::fakeLibrary(u"fake_chain_a"), host_test::fakeLibrary(u"fake_chain_b")});
  const FilterDatabase list = host_test::sampleList();
  const std::string native = host_test::nativeBytes(list);
  const DataType& b = byName(*m, u"Fake B");

  // B reads as A (library b), A as ver 1.0 (library a).
  const auto chain = m->findChain(b, m->native());
  ASSERT_TRUE(chain.has_value());
  ASSERT_EQ(2u, chain->size());
  const Loaded loaded = strict(*m, "B:A:" + native, b);
  EXPECT_EQ(host_test::sortedCommands(list), loaded.list.commands);
  EXPECT_EQ(host_test::usageValues(list), host_test::usageValues(loaded.list));
  EXPECT_EQ(&b, loaded.type);

  // Saving as B goes up one step and down another, in one library.
  EXPECT_EQ("B:A:" + native, m->save(list, b));

  // A step that refuses fails the conversion with its position.
  try {
    strict(*m, "B:X:" + native, b);
    FAIL() << "a refused step was taken";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(Manager::ConvertFail::kBadData, e.code());
    EXPECT_EQ(1u, e.step());
    EXPECT_EQ(2u, e.chain().size());
    EXPECT_EQ(u"不正なフォーマットです。", e.detail());
    EXPECT_EQ(tansy::ErrorKind::BadFormat, e.kind());
  }
  // Bytes that every step passes but that are no database.
  try {
    strict(*m, "B:A:garbage", b);
    FAIL() << "bad final bytes were taken";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(Manager::ConvertFail::kBadData, e.code());
    EXPECT_EQ(2u, e.step());
  }
  // No chain: "Fake Text" is only read.
  try {
    m->save(list, byName(*m, u"Fake Text"));
    FAIL() << "a read-only format was written";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(Manager::ConvertFail::kNoChain, e.code());
    EXPECT_EQ(u"この形式に対応したデータ変換フィルタがありませんでした。", e.detail());
    // The composed message: the detail, then the clause of its kind.
    EXPECT_EQ(
        u"この形式に対応したデータ変換フィルタがありませんでした。不正なフォーマットのデータが存在"
        u"したため、",
        e.message());
  }
}

#if KM_FOREIGN_UNWIND
TEST_F(FilterManagerTest, AConversionThatThrowsFailsLikeOneThatRefuses) {
  const auto m = managerWith({host_test::fakeLibrary(u"fake_throwing_convert")});
  try {
    strict(*m, "anything", byName(*m, u"Fake Throwing"));
    FAIL() << "a throwing conversion was taken";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(Manager::ConvertFail::kBadData, e.code());
    EXPECT_EQ(0u, e.step());
  }
}
#endif

TEST_F(FilterManagerTest, DetectionTriesMatchingNamesFirstThenTheRest) {
  const auto m = managerWith({host_test::lintelPath()});
  const FilterDatabase list = host_test::sampleList();
  const DataType& xml = byName(*m, kXml);
  const std::string xmlBytes = m->save(list, xml);

  // By name.
  EXPECT_EQ(&xml, detect(*m, xmlBytes, u"commands.xml").type);
  // Without a matching name the XML reader is still tried before the
  // keyword-file reader, which would take almost any text as a list of
  // keywords.
  const Loaded unnamed = detect(*m, xmlBytes, u"commands.dat");
  EXPECT_EQ(&xml, unnamed.type);
  EXPECT_EQ(host_test::usageValues(list), host_test::usageValues(unnamed.list));
  // Text that no structured reader takes is a keyword file after all.
  EXPECT_EQ(kKeywordFile,
            detect(*m, "note\r\nC:/notepad.exe\r\n\r\n", u"keywords.dat").type->type_name);
  // A matching name that does not fit the data: the others are tried.
  EXPECT_EQ(&xml, detect(*m, xmlBytes, u"commands.kws").type);

  // A valid native file by its name: the repairing reader comes first in
  // the list and matches the name too, so it is the one that reads it.
  const std::string native = host_test::nativeBytes(list);
  const Loaded db = detect(*m, native, u"DB.ruvo_bin_10");
  EXPECT_EQ(kDamaged, db.type->type_name);
  EXPECT_EQ(host_test::usageValues(list), host_test::usageValues(db.list));
  // ... and what it read is saved back as the native format.
  EXPECT_EQ(&m->native(), m->savableAs(db.type));
  EXPECT_EQ(&xml, m->savableAs(&xml));
  EXPECT_EQ(nullptr, m->savableAs(nullptr));

  // The preferred format comes before the name.
  EXPECT_EQ(&m->native(), detect(*m, native, u"DB.ruvo_bin_10", &m->native()).type);
}

TEST_F(FilterManagerTest, DetectionThatFindsNothing) {
  const auto m = managerWith({host_test::lintelPath()});
  // Bytes that are no CP932 text and no database: every reader refuses.
  try {
    detect(*m, std::string("\x81\xff\x81\xff", 4), u"x.bin");
    FAIL() << "garbage was detected as a format";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(Manager::ConvertFail::kNotDetected, e.code());
    EXPECT_EQ(u"不正なフォーマットです。不正なフォーマットのデータが存在したため、", e.message());
  }

  // No filters at all: only native files are read.
  const auto bare = managerWith({});
  const std::string xmlBytes = m->save(host_test::sampleList(), byName(*m, kXml));
  EXPECT_THROW(detect(*bare, xmlBytes, u"commands.xml"), Manager::ConvertFail);
  EXPECT_EQ(&bare->native(),
            detect(*bare, host_test::nativeBytes(host_test::sampleList()), u"x").type);
}

// Of the readers that match no name, the ones that check their data come
// before one that takes anything, whatever their place in the list.
TEST_F(FilterManagerTest, ReadersThatTakeAnythingAreTriedLast) {
  const auto m = managerWith({host_test::lintelPath(), host_test::fakeLibrary(u"fake_anything")});
  ASSERT_EQ(u"Fake Anything", m->loadList()[0]->type_name);
  const std::string xmlBytes = m->save(host_test::sampleList(), byName(*m, kXml));
  EXPECT_EQ(kXml, detect(*m, xmlBytes, u"commands.dat").type->type_name);
  // By name it comes first all the same.
  EXPECT_EQ(u"Fake Anything", detect(*m, xmlBytes, u"commands.any").type->type_name);
}

// What detection makes of empty, cut and malformed data: a reader that
// checks nothing (the keyword file's, and one of a library of its own)
// never reads bytes whose name claims a format that checks them, and empty
// input is read only by such a reader whose own pattern the name matches.
// When nothing reads the data, the message names the format the name
// claimed and why that one refused. Files that are only misnamed are still
// read.
TEST_F(FilterManagerTest, NothingReadsWhatTheNameClaimsForAFormatThatRefusedIt) {
  const auto m = managerWith({host_test::lintelPath()});
  const FilterDatabase list = host_test::sampleList();
  const std::string native = host_test::nativeBytes(list);
  const std::string cut = native.substr(0, native.size() / 2);
  const std::string text = "note\r\nC:/notepad.exe\r\n\r\n";
  const std::string xmlBytes = m->save(list, byName(*m, kXml));
  const std::string legacy = m->save(list, byName(*m, u"Ruvo コマンドデータベース ver 0.1"));
  // Out of order: only the repairing reader takes it. Version, command
  // count, pool length, then the two 20-byte records, swapped.
  FilterDatabase two;
  two.commands = {{u"alpha", u"C:/a.exe", u"", u""}, {u"beta", u"C:/b.exe", u"", u""}};
  std::string damaged = host_test::nativeBytes(two);
  std::swap_ranges(damaged.begin() + 12, damaged.begin() + 32, damaged.begin() + 32);

  const std::u16string badFormat = u"不正なフォーマットのデータが存在したため、";
  const std::u16string asNative =
      u"\"Ruvo コマンドデータベース ver 1.0\" の形式として読み込めません。";
  const std::u16string asXml = u"\"Ruvo ver 0.2 XMLファイル\" の形式として読み込めません。";
  const std::u16string empty = u"データが空です。";
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string name;
    const DataType* preferred;
    // The format read, or empty when nothing reads it.
    std::u16string read;
    // The message when nothing reads it.
    std::u16string message;
  };
  const DataType* keywordFile = &byName(*m, kKeywordFile);
  const Case cases[] = {
      {"an empty keyword file", "", u"list.kws", nullptr, kKeywordFile, u""},
      {"an empty database", "", u"DB.ruvo_bin_10", nullptr, u"", asNative + empty + badFormat},
      {"an empty XML file", "", u"list.xml", nullptr, u"", asXml + empty + badFormat},
      {"an empty file of no format's name", "", u"list.dat", nullptr, u"", empty + badFormat},
      {"empty standard input", "", u"", nullptr, u"", empty + badFormat},
      {"empty, a keyword file preferred", "", u"list.dat", keywordFile, u"",
       u"\"RealOpener キーワードファイル\" の形式として読み込めません。" + empty + badFormat},
      {"a database cut short", cut, u"DB.ruvo_bin_10", nullptr, u"",
       asNative + u"ストリームが終端に達しました。" + badFormat},
      {"a database cut short, a keyword file preferred", cut, u"DB.ruvo_bin_10", keywordFile, u"",
       asNative + u"ストリームが終端に達しました。" + badFormat},
      {"a database cut short, named as XML", cut, u"backup.xml", nullptr, u"",
       asXml + u"不正なフォーマットです。" + badFormat},
      {"text named as a database", text, u"DB.ruvo_bin_10", nullptr, u"",
       asNative + u"サポートしていないファイルバージョンです。" + badFormat},
      {"bytes no format reads", std::string("\x81\xff\x81\xff", 4), u"x.bin", nullptr, u"",
       u"不正なフォーマットです。" + badFormat},
      // Misnamed files are still found by trying every format.
      {"keyword text of no format's name", text, u"keywords.dat", nullptr, kKeywordFile, u""},
      {"XML named as a database", xmlBytes, u"data.ruvo_bin_10", nullptr, kXml, u""},
      {"a damaged database named as XML", damaged, u"backup.xml", nullptr, kDamaged, u""},
      {"ver 0.1 of no format's name", legacy, u"legacy.dat", nullptr,
       u"Ruvo コマンドデータベース ver 0.1", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const Loaded loaded = detect(*m, c.bytes, c.name, c.preferred);
      EXPECT_EQ(c.read, loaded.type->type_name);
      if (c.read.empty())
        ADD_FAILURE() << "read as " << testing::PrintToString(loaded.type->type_name);
    } catch (const Manager::ConvertFail& e) {
      EXPECT_EQ(u"", c.read) << "refused: " << testing::PrintToString(e.message());
      EXPECT_EQ(Manager::ConvertFail::kNotDetected, e.code());
      EXPECT_EQ(c.message, e.message());
    }
  }
  // Asked for by name, a format reads what it reads, also nothing.
  EXPECT_EQ(0u, strict(*m, "", *keywordFile, u"DB.ruvo_bin_10").list.commands.size());

  // The same for a reader of another library that checks nothing: it reads
  // empty input by its own pattern only, and never a cut database.
  const auto withAnything =
      managerWith({host_test::lintelPath(), host_test::fakeLibrary(u"fake_anything")});
  EXPECT_EQ(u"Fake Anything", detect(*withAnything, "", u"list.any").type->type_name);
  EXPECT_THROW(detect(*withAnything, "", u"list.xml"), Manager::ConvertFail);
  EXPECT_THROW(detect(*withAnything, cut, u"DB.ruvo_bin_10"), Manager::ConvertFail);
  EXPECT_EQ(u"Fake Anything", detect(*withAnything, text, u"keywords.dat").type->type_name);
}

// The system's own libraries say why a conversion failed; a library that
// cannot say (the fake refusing one) gets the generic text. Memory that runs
// out in a filter is no refusal: detection ends on it, and the message says
// what happened.
TEST_F(FilterManagerTest, AFiltersOwnReasonAndMemoryExhaustionReachTheCaller) {
  const auto m = managerWith({host_test::fakeLibrary(u"fake_explaining"),
                              host_test::fakeLibrary(u"fake_chain_b"),
                              host_test::fakeLibrary(u"fake_anything")});
  try {
    strict(*m, "a,b\r\n", byName(*m, u"Fake Explaining"));
    FAIL() << "the refusing filter was taken";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(Manager::ConvertFail::kBadData, e.code());
    EXPECT_EQ(u"3行目: 列の数が4つではありません。不正なフォーマットのデータが存在したため、",
              e.message());
  }
  try {
    strict(*m, "anything", byName(*m, u"Fake Refusing"));
    FAIL() << "the refusing filter was taken";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(u"不正なフォーマットです。不正なフォーマットのデータが存在したため、", e.message());
  }
  // Detection names the claimed format with the filter's reason.
  try {
    detect(*m, "a,b\r\n", u"table.fe");
    FAIL() << "detected";
  } catch (const Manager::ConvertFail& e) {
    EXPECT_EQ(
        u"\"Fake Explaining\" の形式として読み込めません。3行目: 列の数が4つではありません。"
        u"不正なフォーマットのデータが存在したため、",
        e.message());
  }

  for (const bool detecting : {false, true}) {
    SCOPED_TRACE(detecting ? "detection" : "strict");
    try {
      // Without the memory, the reader that takes anything would come next.
      if (detecting) {
        detect(*m, "big", u"huge.dat");
      } else {
        strict(*m, "big", byName(*m, u"Fake Out Of Memory"));
      }
      FAIL() << "read although memory ran out";
    } catch (const Manager::ConvertFail& e) {
      ADD_FAILURE() << "memory read as bad data: " << testing::PrintToString(e.message());
    } catch (const Manager::OutOfMemory& e) {
      EXPECT_EQ(u"メモリが不足したため、変換できませんでした。", e.message());
    }
  }
}

TEST_F(FilterManagerTest, StrictLoadsOfTheNativeFormatReportTheReadersOwnErrors) {
  const auto m = managerWith({host_test::lintelPath()});
  const std::string good = host_test::nativeBytes(host_test::sampleList());
  std::string bytes = good;
  bytes[0] = 2;
  try {
    strict(*m, bytes, m->native());
    FAIL();
  } catch (const tansy::Exception& e) {
    EXPECT_EQ(u"サポートしていないファイルバージョンです。", e.detail());
  }
  try {
    strict(*m, good.substr(0, 10), m->native());
    FAIL();
  } catch (const tansy::Exception& e) {
    EXPECT_EQ(u"ストリームが終端に達しました。", e.detail());
  }
  // The all-formats entry detects.
  EXPECT_EQ(kXml, strict(*m, m->save(host_test::sampleList(), byName(*m, kXml)), m->allFormats(),
                         u"a.xml")
                      .type->type_name);
}

}  // namespace
