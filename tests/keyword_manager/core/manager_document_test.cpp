// Opening and saving: the file dialogs' requests, the completion and
// failure texts, the current file and format, the recent files, and the
// data-safety rules: a failed save leaves the old file, a failed load the
// old database with its edits. Files live on an in-memory disk that fails
// the operation a test picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyword_manager/core/command_editor.h"
#include "filters/host/filters_initalizer.h"
#include "keyword_manager/core/manager_document.h"
#include "tests/filters/host/host_test_support.h"
#include "tests/keyword_manager/core/fake_edit_controls.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"

namespace {

using db_filter::DataType;

// --- an in-memory disk ------------------------------------------------------

struct Disk {
  std::map<std::u16string, std::string> files;
  int operations = 0;
  int failAt = 0;  // the operation that fails; 0 for none

  bool failsNow() { return ++operations == failAt; }
  [[noreturn]] static void fail() { throw tansy::Exception(u"injected"); }
};

class DiskOutput : public tansy::OutputStream {
 public:
  DiskOutput(Disk& disk, std::u16string path) : disk_(disk), path_(std::move(path)) {}
  void write(const void* buffer, std::size_t n) override {
    if (disk_.failsNow()) {
      disk_.files[path_].append(static_cast<const char*>(buffer), n / 2);
      Disk::fail();
    }
    disk_.files[path_].append(static_cast<const char*>(buffer), n);
  }
  void flush() override {
    if (disk_.failsNow()) Disk::fail();
  }

 private:
  Disk& disk_;
  std::u16string path_;
};

class DiskEntry : public tansy::FileEntry {
 public:
  DiskEntry(Disk& disk, std::u16string path) : disk_(disk), path_(std::move(path)) {}
  bool exists() const override { return disk_.files.count(path_) != 0; }
  bool isDirectory() const override { return false; }
  bool isFile() const override { return exists(); }
  std::u16string directoryPath() const override { return tansy::directoryPart(path_); }
  std::u16string name() const override { return tansy::namePart(path_); }
  std::u16string fullPath() const override { return path_; }
  std::uint64_t size() const override { return exists() ? disk_.files.at(path_).size() : 0; }
  tansy::TimeStamp creationTime() const override { return 0; }
  tansy::TimeStamp lastWriteTime() const override { return 0; }
  tansy::TimeStamp lastAccessTime() const override { return 0; }
  std::unique_ptr<tansy::FileEntry> entryIn(const std::u16string& d,
                                            const std::u16string& n) const override {
    return entryFor(tansy::joinPath(d, n));
  }
  std::unique_ptr<tansy::FileEntry> entryFor(const std::u16string& path) const override {
    return std::make_unique<DiskEntry>(disk_, path);
  }
  std::unique_ptr<tansy::InputStream> openForRead() const override {
    if (!exists()) throw tansy::Exception(u"ストリームが開けませんでした。");
    return std::make_unique<tansy::MemoryInputStream>(disk_.files.at(path_));
  }
  std::unique_ptr<tansy::OutputStream> openForWrite() const override {
    if (disk_.failsNow()) Disk::fail();
    disk_.files[path_].clear();
    return std::make_unique<DiskOutput>(disk_, path_);
  }
  std::unique_ptr<tansy::EntryEnumerator> enumerate() const override { return nullptr; }
  void remove() const override { disk_.files.erase(path_); }
  void moveTo(const std::u16string&) const override {}
  void replaceFile(const std::u16string& target) const override {
    if (disk_.failsNow()) Disk::fail();
    disk_.files[target] = disk_.files.at(path_);
    disk_.files.erase(path_);
  }
  void copyTo(const std::u16string&) const override {}
  void createDirectory() const override {}

 private:
  Disk& disk_;
  std::u16string path_;
};

// --- the window, as the document sees it ------------------------------------

class FakeView : public DocumentView {
 public:
  km_test::FakeEditControls controls;
  std::unique_ptr<CommandEditor> editor;
  std::vector<std::u16string> statuses;
  std::vector<std::u16string> boxes;
  int menuRebuilds = 0;
  std::vector<FileDialogRequest> openRequests, saveRequests;
  std::optional<FileChoice> openAnswer, saveAnswer;

  void attach(CommandStore& store) {
    editor = std::make_unique<CommandEditor>(store, controls);
    controls.editor = editor.get();
  }
  void commit() override { editor->commit(); }
  void releaseRows() override { editor->releaseRows(); }
  void fill() override { editor->fill(); }
  void showStatus(const std::u16string& text) override { statuses.push_back(text); }
  void showFailure(const std::u16string& text) override {
    boxes.push_back(text);
    statuses.push_back(text);
  }
  void recentFilesChanged() override { ++menuRebuilds; }
  std::optional<FileChoice> chooseFileToOpen(const FileDialogRequest& request) override {
    openRequests.push_back(request);
    return openAnswer;
  }
  std::optional<FileChoice> chooseFileToSave(const FileDialogRequest& request) override {
    saveRequests.push_back(request);
    return saveAnswer;
  }
};

const char16_t kDate[] = u"2003/07/05 09:03:00";
const char16_t kXml[] = u"Ruvo ver 0.2 XMLファイル";

class ManagerDocumentTest : public ::testing::Test {
 protected:
  ManagerDocumentTest()
      : manager(filtersWith({host_test::lintelPath(), host_test::fakeLibrary(u"fake_chain_a")})) {
    view.attach(document.database());
    document.startUp(u"");
  }

  std::vector<db_filter::RegisteredInterface> filtersWith(
      const std::vector<std::u16string>& libraries) {
    for (const auto& library : libraries) folder.add(library);
    return db_filter::FiltersInitalizer(folder.path()).interfaces();
  }
  const DataType& type(const char16_t* name) const {
    for (const DataType& t : manager.typeTable()) {
      if (t.type_name == name) return t;
    }
    throw std::runtime_error("no such format");
  }
  std::size_t loadIndex(const DataType& t) const {
    return db_filter::Manager::indexOf(manager.loadList(), &t).value();
  }
  std::size_t saveIndex(const DataType& t) const {
    return db_filter::Manager::indexOf(manager.saveList(), &t).value();
  }

  host_test::FilterFolder folder;
  db_filter::Manager manager;
  Disk disk;
  FileHistory history;
  FakeView view;
  ManagerDocument document{
      manager, history, view,
      [this](const std::u16string& path) { return std::make_unique<DiskEntry>(disk, path); },
      [] { return std::u16string(kDate); }};
};

TEST_F(ManagerDocumentTest, OpenOffersTheLoadListAndLoadsTheChoice) {
  disk.files[u"C:/data/DB.ruvo_bin_10"] = host_test::nativeBytes(host_test::sampleList());
  view.openAnswer = FileChoice{u"C:/data/DB.ruvo_bin_10", loadIndex(manager.native())};
  document.open();

  ASSERT_EQ(1u, view.openRequests.size());
  EXPECT_EQ(manager.loadList(), view.openRequests[0].types);
  EXPECT_EQ(manager.loadList().size() - 1, view.openRequests[0].selectedType)
      << "all formats without a file";
  EXPECT_EQ(u"", view.openRequests[0].initialPath);
  EXPECT_EQ(5u, view.controls.rows);
  EXPECT_EQ(u"C:/data/DB.ruvo_bin_10", document.currentPath());
  EXPECT_EQ(&manager.native(), document.currentType());
  ASSERT_FALSE(view.statuses.empty());
  EXPECT_EQ(u"\"C:/data/DB.ruvo_bin_10\" の読み込みが完了しました。(2003/07/05 09:03:00)",
            view.statuses.back());
  ASSERT_EQ(1u, history.items.size());
  EXPECT_EQ(0x201u, history.items[0].type_version);
  EXPECT_EQ(1, view.menuRebuilds);

  // The next open starts at the current file and format.
  view.openAnswer.reset();
  document.open();
  EXPECT_EQ(u"C:/data/DB.ruvo_bin_10", view.openRequests[1].initialPath);
  EXPECT_EQ(loadIndex(manager.native()), view.openRequests[1].selectedType);

  // The same file again is one history item.
  document.loadStrict(u"C:/data/DB.ruvo_bin_10", manager.native());
  EXPECT_EQ(1u, history.items.size());
}

TEST_F(ManagerDocumentTest, AllFormatsDetectsAndSaveWritesTheSameFormatBack) {
  const std::string xml = manager.save(host_test::sampleList(), type(kXml));
  disk.files[u"C:/data/list.xml"] = xml;
  ASSERT_TRUE(document.loadStrict(u"C:/data/list.xml", manager.allFormats()));
  EXPECT_EQ(&type(kXml), document.currentType());

  view.controls.click(0);
  view.controls.type(u"typed", u"C:/typed.exe", u"", u"");
  document.save();  // commits first
  EXPECT_TRUE(view.saveRequests.empty());
  EXPECT_EQ(u"\"C:/data/list.xml\" の保存が完了しました。(2003/07/05 09:03:00)",
            view.statuses.back());
  tansy::MemoryInputStream in(disk.files[u"C:/data/list.xml"]);
  db_filter::CommandListSink back;
  manager.loadStrict(in, type(kXml), u"list.xml", back);
  ASSERT_EQ(5u, back.list().commands.size());
  EXPECT_EQ(6u, back.list().history.size());
  const auto typed = std::find_if(back.list().commands.begin(), back.list().commands.end(),
                                  [](const Command& c) { return c.keyword == u"typed"; });
  ASSERT_NE(back.list().commands.end(), typed);
  EXPECT_EQ(u"C:/typed.exe", typed->path);
}

TEST_F(ManagerDocumentTest, SaveWithoutAFileAsksForOneAndCancelWritesNothing) {
  document.save();
  ASSERT_EQ(1u, view.saveRequests.size());
  EXPECT_EQ(manager.saveList(), view.saveRequests[0].types);
  EXPECT_EQ(saveIndex(manager.native()), view.saveRequests[0].selectedType);
  EXPECT_TRUE(disk.files.empty());
  EXPECT_EQ(u"", document.currentPath());

  view.saveAnswer =
      FileChoice{u"C:/out/list.kws", saveIndex(type(u"RealOpener キーワードファイル"))};
  document.saveAs();
  EXPECT_EQ(1u, disk.files.count(u"C:/out/list.kws"));
  EXPECT_EQ(u"C:/out/list.kws", document.currentPath());
  EXPECT_EQ(u"RealOpener キーワードファイル", document.currentType()->type_name);
  EXPECT_EQ(u"C:/out/list.kws", history.items.back().path);
}

// Each file operation of a save fails in turn: the old file stays whole, no
// temporary file is left, and nothing about the current file changes.
TEST_F(ManagerDocumentTest, ASaveFailingAtAnyStepKeepsTheOldFile) {
  const std::u16string target = u"C:/data/DB.ruvo_bin_10";
  const std::string old = host_test::nativeBytes(host_test::sampleList());
  disk.files[target] = old;
  ASSERT_TRUE(document.loadStrict(target, manager.native()));
  view.controls.click(0);
  view.controls.type(u"changed", u"", u"", u"");

  for (int step = 1;; ++step) {
    SCOPED_TRACE("failing operation " + std::to_string(step));
    disk.operations = 0;
    disk.failAt = step;
    view.boxes.clear();
    const bool saved = document.saveToFile(target, type(kXml));
    if (saved) {
      EXPECT_GT(step, 3) << "the save has only three operations";
      break;
    }
    EXPECT_EQ(old, disk.files[target]);
    EXPECT_EQ(1u, disk.files.size()) << "a temporary file was left";
    ASSERT_EQ(1u, view.boxes.size());
    EXPECT_EQ(u"\"C:/data/DB.ruvo_bin_10\" の書き込みに失敗しました。（injected)", view.boxes[0]);
    EXPECT_EQ(&manager.native(), document.currentType());
    ASSERT_LT(step, 10);
  }
  EXPECT_EQ(&type(kXml), document.currentType());
  EXPECT_NE(old, disk.files[target]);
}

TEST_F(ManagerDocumentTest, AConversionThatFailsWritesNothing) {
  disk.files[u"C:/data/x.txt"] = "old";
  EXPECT_FALSE(document.saveToFile(u"C:/data/x.txt", type(u"Fake Text")));
  EXPECT_EQ("old", disk.files[u"C:/data/x.txt"]);
  ASSERT_EQ(1u, view.boxes.size());
  EXPECT_EQ(
      u"\"C:/data/x.txt\" "
      u"の書き込みに失敗しました。（この形式に対応したデータ変換フィルタがありませんでした。"
      u"不正なフォーマットのデータが存在したため、)",
      view.boxes[0]);
}

// A load that fails keeps the database as it was, with the edit that was
// being typed (the load committed it first), and the rows that show it.
TEST_F(ManagerDocumentTest, ALoadFailingAfterEditsKeepsTheOldDatabase) {
  disk.files[u"C:/data/DB.ruvo_bin_10"] = host_test::nativeBytes(host_test::sampleList());
  ASSERT_TRUE(document.loadStrict(u"C:/data/DB.ruvo_bin_10", manager.native()));
  view.controls.click(2);
  view.controls.type(u"Calc2", u"C:/calc2.exe", u"", u"");
  // A native file cut short, with bytes that are no CP932 text either (a
  // keyword list would take almost anything else).
  const std::string broken("\x01\0\0\0\x05\0\0\0\x81\xff", 10);
  disk.files[u"C:/data/broken.ruvo_bin_10"] = broken;

  for (const bool strict : {true, false}) {
    SCOPED_TRACE(strict ? "strict" : "detection");
    view.boxes.clear();
    const bool loaded = strict
                            ? document.loadStrict(u"C:/data/broken.ruvo_bin_10", manager.native())
                            : document.loadWithDetection(u"C:/data/broken.ruvo_bin_10", nullptr);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(1u, view.boxes.size());
    EXPECT_EQ(0u,
              view.boxes[0].find(u"\"C:/data/broken.ruvo_bin_10\" の読み込みに失敗しました。（"))
        << testing::PrintToString(view.boxes[0]);
    EXPECT_EQ(view.boxes[0], view.statuses.back());
    EXPECT_EQ(5u, document.database().size());
    EXPECT_EQ(5u, view.controls.rows);
    EXPECT_EQ(u"Calc2", view.editor->rowCommand(2)->keyword);
    EXPECT_EQ(u"C:/data/DB.ruvo_bin_10", document.currentPath());
    EXPECT_EQ(&manager.native(), document.currentType());
    EXPECT_EQ(1u, history.items.size());
  }
  EXPECT_TRUE(document.database().historyInOrder());

  view.boxes.clear();
  EXPECT_FALSE(document.loadStrict(u"C:/data/missing.xml", type(kXml)));
  EXPECT_EQ(u"\"C:/data/missing.xml\" の読み込みに失敗しました。（ストリームが開けませんでした。)",
            view.boxes[0]);
}

TEST_F(ManagerDocumentTest, ARepairedNativeFileIsSavedAsTheNativeFormatAndAReadOnlyOneAsNone) {
  disk.files[u"C:/data/DB.ruvo_bin_10"] = host_test::nativeBytes(host_test::sampleList());
  ASSERT_TRUE(document.loadWithDetection(u"C:/data/DB.ruvo_bin_10", nullptr));
  EXPECT_EQ(&manager.native(), document.currentType());
  document.save();
  EXPECT_TRUE(view.saveRequests.empty());
  EXPECT_EQ(host_test::nativeBytes(document.database().toList()),
            disk.files[u"C:/data/DB.ruvo_bin_10"]);

  // "Fake Text" is read, never written: Save asks for a file and format.
  disk.files[u"C:/data/notes"] = "TEXT:" + host_test::nativeBytes(host_test::sampleList());
  ASSERT_TRUE(document.loadWithDetection(u"C:/data/notes", nullptr));
  EXPECT_EQ(nullptr, document.currentType());
  EXPECT_EQ(db_filter::kAllFormatsVersion, history.items.back().type_version);
  document.save();
  EXPECT_EQ(1u, view.saveRequests.size());
  EXPECT_EQ(u"C:/data/notes", view.saveRequests[0].initialPath);
}

TEST_F(ManagerDocumentTest, RecentFilesReopenWithTheirFormatPreferred) {
  const std::string xml = manager.save(host_test::sampleList(), type(kXml));
  disk.files[u"C:/data/list.dat"] = xml;
  history.items = {{u"C:/data/list.dat", 0, kXml}, {u"C:/data/gone.xml", 0x201, u""}};
  document.openRecent(1);
  EXPECT_EQ(&type(kXml), document.currentType());
  EXPECT_EQ(u"C:/data/list.dat", history.items.back().path);
  // A file that is gone stays in the history.
  document.openRecent(1);
  EXPECT_EQ(2u, history.items.size());
  EXPECT_EQ(1u, view.boxes.size());
  document.openRecent(7);  // not shown: nothing
  EXPECT_EQ(1u, view.boxes.size());
}

TEST_F(ManagerDocumentTest, NewDatabaseEmptiesTheListAndForgetsTheFile) {
  disk.files[u"C:/data/DB.ruvo_bin_10"] = host_test::nativeBytes(host_test::sampleList());
  ASSERT_TRUE(document.loadStrict(u"C:/data/DB.ruvo_bin_10", manager.native()));
  document.newDatabase();
  EXPECT_EQ(0u, view.controls.rows);
  EXPECT_TRUE(document.database().empty());
  EXPECT_TRUE(document.database().history().empty());
  EXPECT_EQ(u"", document.currentPath());
  EXPECT_EQ(nullptr, document.currentType());
  EXPECT_EQ(1u, history.items.size());
}

TEST_F(ManagerDocumentTest, StandardOutputGetsTheBytesAndTheFileStays) {
  disk.files[u"C:/data/DB.ruvo_bin_10"] = host_test::nativeBytes(host_test::sampleList());
  ASSERT_TRUE(document.loadStrict(u"C:/data/DB.ruvo_bin_10", manager.native()));
  tansy::MemoryOutputStream out;
  EXPECT_TRUE(document.saveToStandardOutput(type(kXml), out));
  EXPECT_EQ(manager.save(host_test::sampleList(), type(kXml)), out.bytes());
  EXPECT_EQ(1u, out.flushCount());
  EXPECT_EQ(u"標準出力へのデータ出力が完了しました。(2003/07/05 09:03:00)", view.statuses.back());
  EXPECT_EQ(u"C:/data/DB.ruvo_bin_10", document.currentPath());
  EXPECT_EQ(&type(kXml), document.currentType());
  EXPECT_EQ(1u, history.items.size());

  // The close-time save, armed by the command line.
  document.autosave() = AutosaveTarget{true, true, u"", &manager.native()};
  document.runAutosave([]() -> std::unique_ptr<tansy::OutputStream> {
    return std::make_unique<tansy::MemoryOutputStream>();
  });
  document.autosave() = AutosaveTarget{true, false, u"C:/data/copy.ruvo_bin_10", &manager.native()};
  document.runAutosave({});
  EXPECT_EQ(host_test::nativeBytes(document.database().toList()),
            disk.files[u"C:/data/copy.ruvo_bin_10"]);
}

// --- the command line at start-up -------------------------------------------

class StartUpTest : public ManagerDocumentTest {
 protected:
  // The command line's step on a fresh document; standard input holds
  // stdinBytes, as a pipe (no size known).
  // Only a refused autosave is shown in a box (refusedBox).
  void startWith(const std::u16string& line, const std::string& stdinBytes = {},
                 bool refusedBox = false) {
    view.statuses.clear();
    view.boxes.clear();
    stdinAsked = 0;
    document.startUp(line, [this, stdinBytes]() -> std::unique_ptr<tansy::InputStream> {
      ++stdinAsked;
      return std::make_unique<tansy::MemoryInputStream>(stdinBytes, false);
    });
    if (refusedBox) {
      EXPECT_EQ(std::vector<std::u16string>{status()}, view.boxes)
          << "the refusal in a box, then in the status bar";
    } else {
      EXPECT_TRUE(view.boxes.empty())
          << "start-up shows no box: " << testing::PrintToString(view.boxes);
    }
  }
  std::u16string status() const { return view.statuses.empty() ? u"" : view.statuses.back(); }
  std::string closeToStandardOutput() {
    std::string written;
    document.runAutosave([&written]() -> std::unique_ptr<tansy::OutputStream> {
      struct Capture : tansy::MemoryOutputStream {
        explicit Capture(std::string& to) : to_(to) {}
        ~Capture() override { to_ = bytes(); }
        std::string& to_;
      };
      return std::make_unique<Capture>(written);
    });
    return written;
  }

  int stdinAsked = 0;
};

TEST_F(StartUpTest, TheLaunchersHandOffLoadsWithDetectionAndSavesBackAsTheNativeFormat) {
  const std::u16string path = u"C:\\Users\\a b\\DB.ruvo_bin_10";
  disk.files[path] = host_test::nativeBytes(host_test::sampleList());
  startWith(u"\"" + path + u"\" /autosave");
  EXPECT_EQ(u"\"C:\\Users\\a b\\DB.ruvo_bin_10\" の読み込みが完了しました。", status());
  EXPECT_EQ(5u, view.controls.rows);
  EXPECT_EQ(path, document.currentPath());
  // Read through the repairing reader; written back as the native format.
  EXPECT_EQ(&manager.native(), document.currentType());
  ASSERT_EQ(1u, history.items.size());
  EXPECT_EQ(path, history.items[0].path);
  EXPECT_EQ(1, view.menuRebuilds);
  const AutosaveTarget armed = document.autosave();
  EXPECT_TRUE(armed.armed);
  EXPECT_FALSE(armed.toStandardOutput);
  EXPECT_EQ(path, armed.path);
  EXPECT_EQ(&manager.native(), armed.type);
  EXPECT_EQ(0, stdinAsked);

  // The user edits, the window closes: the file holds the edit.
  view.controls.click(0);
  view.controls.type(u"edited", u"C:/e.exe", u"", u"");
  view.controls.click(1);
  document.runAutosave();
  tansy::MemoryInputStream in(disk.files[path]);
  db_filter::CommandListSink back;
  manager.loadStrict(in, manager.native(), u"", back);
  EXPECT_EQ(5u, back.list().commands.size());
  EXPECT_EQ(6u, back.list().history.size());
  EXPECT_NE(back.list().commands.end(),
            std::find(back.list().commands.begin(), back.list().commands.end(),
                      Command{u"edited", u"C:/e.exe", u"", u""}));
}

TEST_F(StartUpTest, TheLoadFormatIsTheGivenOneOrDetected) {
  const std::string xml = manager.save(host_test::sampleList(), type(kXml));
  disk.files[u"x"] = host_test::nativeBytes(host_test::sampleList());
  disk.files[u"list.xml"] = xml;
  struct Row {
    std::u16string line;
    const DataType* loaded;  // null: not loaded
    std::u16string status;
  };
  const std::u16string badFormat = u"不正なフォーマットのデータが存在したため、";
  const Row rows[] = {
      {u"x /load_type_version 513", &manager.native(), u"\"x\" の読み込みが完了しました。"},
      {u"/load_type_version 513 /load_path x", &manager.native(),
       u"\"x\" の読み込みが完了しました。"},
      {u"list.xml", &type(kXml), u"\"list.xml\" の読み込みが完了しました。"},
      {u"list.xml /load_type_name \"Ruvo ver 0.2 XMLファイル\"", &type(kXml),
       u"\"list.xml\" の読み込みが完了しました。"},
      {u"list.xml /load_type_version 0 /load_type_name \"Ruvo ver 0.2 XMLファイル\"", &type(kXml),
       u"\"list.xml\" の読み込みが完了しました。"},
      {u"list.xml /load_type_version 65281", &type(kXml),
       u"\"list.xml\" の読み込みが完了しました。"},
      // Strictly as a format it is not: a load failure, in the status bar.
      {u"list.xml /load_type_version 513", nullptr,
       u"読み込みに失敗しました。（サポートしていないファイルバージョンです。"},
      {u"list.xml /load_type_name \"ruvo ver 0.2 xmlファイル\"", nullptr,
       u"起動時のパラメータが不正です。(サポートしていない形式でファイルを開こうとしました。" +
           badFormat + u")"},
      {u"x /load_type_version 0x201", nullptr,
       u"起動時のパラメータが不正です。(サポートしていない形式でファイルを開こうとしました。" +
           badFormat + u")"},
      // The second version value replaces the first, and nothing is loaded.
      {u"/load_type_version 513 x", nullptr, u""},
      {u"missing.xml", nullptr, u"読み込みに失敗しました。（ストリームが開けませんでした。)"},
      {u"/bogus x", nullptr,
       u"起動時のパラメータが不正です。(未知のオプション \"bogus\"が指定されました。" + badFormat +
           u")"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.line));
    document.newDatabase();
    history.items.clear();
    startWith(row.line);
    EXPECT_EQ(0u, status().find(row.status)) << testing::PrintToString(status());
    EXPECT_EQ(row.loaded, document.currentType());
    EXPECT_EQ(row.loaded != nullptr ? 5u : 0u, view.controls.rows);
    EXPECT_EQ(row.loaded != nullptr ? 1u : 0u, history.items.size());
    EXPECT_FALSE(document.autosave().armed);
  }
}

TEST_F(StartUpTest, ThePipeReadsStandardInputAndWritesStandardOutputOnlyWhenTheWindowCloses) {
  const std::string xml = manager.save(host_test::sampleList(), type(kXml));
  startWith(u"/load_stdin /autosave", xml);
  EXPECT_EQ(1, stdinAsked);
  EXPECT_EQ(u"標準出力からのデータの読み込みが完了しました。", status());
  EXPECT_EQ(5u, view.controls.rows);
  EXPECT_EQ(u"", document.currentPath());
  EXPECT_TRUE(history.items.empty());
  EXPECT_EQ(&type(kXml), document.currentType());
  EXPECT_TRUE(document.autosave().armed);
  EXPECT_TRUE(document.autosave().toStandardOutput);
  EXPECT_EQ(xml, closeToStandardOutput());
  EXPECT_EQ(0u, status().find(u"標準出力へのデータ出力が完了しました。("));

  // Into a file in another format.
  history.items.clear();
  startWith(u"/load_stdin /autosave /save_path C:/out/list.ruvo_bin_10 /save_type_version 513",
            xml);
  EXPECT_FALSE(document.autosave().toStandardOutput);
  document.runAutosave();
  EXPECT_EQ(host_test::nativeBytes(document.database().toList()),
            disk.files[u"C:/out/list.ruvo_bin_10"]);
  EXPECT_EQ(u"C:/out/list.ruvo_bin_10", history.items.back().path);
}

TEST_F(StartUpTest, AnAutosaveThatCouldNotBeWrittenIsRefusedBeforeAnyEdit) {
  disk.files[u"C:/data/notes"] = "TEXT:" + host_test::nativeBytes(host_test::sampleList());
  const std::u16string refused =
      u"起動時のパラメータが不正です。(サポートしていない形式でファイルを自動保存しようとしました。"
      u"不正なフォーマットのデータが存在したため、)";
  // "Fake Text" is read, never written: the load stays, the save is refused.
  startWith(u"C:/data/notes /autosave", {}, true);
  EXPECT_EQ(refused, status());
  EXPECT_EQ(5u, view.controls.rows);
  EXPECT_EQ(u"C:/data/notes", document.currentPath());
  EXPECT_FALSE(document.autosave().armed);
  // A save format that is not in the save list, and a save with nothing
  // loaded and no format named.
  for (const std::u16string line :
       {u"C:/data/notes /autosave /save_type_name \"Fake Text\" /save_path out",
        u"C:/data/notes /autosave /save_type_version 768 /save_path out",
        u"/save_path C:/out.xml /autosave"}) {
    startWith(line, {}, true);
    EXPECT_EQ(refused, status()) << testing::PrintToString(line);
    EXPECT_FALSE(document.autosave().armed);
  }
  // A failed load arms nothing either.
  startWith(u"C:/data/missing /autosave /save_type_version 513");
  EXPECT_EQ(0u, status().find(u"読み込みに失敗しました。（"));
  EXPECT_FALSE(document.autosave().armed);
  // A named format saves whatever was loaded.
  startWith(
      u"C:/data/notes /autosave /save_type_name \"Ruvo ver 0.2 XMLファイル\" /save_path "
      u"C:/out.xml");
  EXPECT_TRUE(document.autosave().armed);
  EXPECT_EQ(&type(kXml), document.autosave().type);
  // An autosave without any target at all.
  startWith(u"/autosave");
  EXPECT_EQ(
      u"起動時のパラメータが不正です。("
      u"終了時自動保存が有効になっていますが、保存対象が設定されていません。"
      u"不正なフォーマットのデータが存在したため、)",
      status());
}

// The launcher's hand-off and the conversions of the command line on data
// that no format reads (empty, a database cut short, text named as a
// database): the load fails in the status bar, no save is armed, and the
// files stay as they were, byte for byte. What the name's own format reads
// as an empty list, or a format asked for by name, still loads.
TEST_F(StartUpTest, DataNoFormatReadsArmsNoSaveAndLeavesEveryFile) {
  const std::string native = host_test::nativeBytes(host_test::sampleList());
  const std::string goodXml = manager.save(host_test::sampleList(), type(kXml));
  const std::u16string db = u"C:\\Users\\a b\\DB.ruvo_bin_10";
  const std::u16string failed = u"読み込みに失敗しました。（";
  const std::u16string asNative =
      u"\"Ruvo コマンドデータベース ver 1.0\" の形式として読み込めません。";
  struct Case {
    std::string what;
    std::u16string line;
    std::string input;  // of db, or of standard input with /load_stdin
    // The start of the status text.
    std::u16string status;
    bool armed;
  };
  std::vector<Case> cases = {
      {"the hand-off, an empty database", u"\"" + db + u"\" /autosave", "",
       failed + asNative + u"データが空です。", false},
      {"the hand-off, text named as a database", u"\"" + db + u"\" /autosave",
       "note\r\nC:/notepad.exe\r\n\r\n",
       failed + asNative + u"サポートしていないファイルバージョンです。", false},
      {"a conversion of an empty database",
       u"\"" + db +
           u"\" /save_path C:/out.xml /save_type_name \"Ruvo ver 0.2 XMLファイル\" /autosave",
       "", failed + asNative + u"データが空です。", false},
      {"empty standard input",
       u"/load_stdin /autosave /save_path C:/out.xml /save_type_name \"Ruvo ver 0.2 XMLファイル\"",
       "", failed + u"データが空です。不正なフォーマットのデータが存在したため、)", false},
      // Asked for by name, the keyword file reads no bytes as no commands.
      {"an empty file as a keyword file",
       u"\"" + db +
           u"\" /load_type_name \"RealOpener キーワードファイル\" /save_path C:/out.xml "
           u"/save_type_name \"Ruvo ver "
           u"0.2 XMLファイル\" /autosave",
       "", u"\"" + db + u"\" の読み込みが完了しました。", true},
  };
  for (std::size_t n = 1; n < native.size(); n += 7) {
    cases.push_back({"the hand-off, the database cut at " + std::to_string(n) + " bytes",
                     u"\"" + db + u"\" /autosave", native.substr(0, n), failed + asNative, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool fromStandardInput = c.line.find(u"/load_stdin") != std::u16string::npos;
    disk.files.clear();
    if (!fromStandardInput) disk.files[db] = c.input;
    disk.files[u"C:/out.xml"] = goodXml;
    const auto before = disk.files;
    document.newDatabase();
    startWith(c.line, c.input);
    EXPECT_EQ(0u, status().find(c.status)) << testing::PrintToString(status());
    EXPECT_EQ(c.armed, document.autosave().armed);
    // The window closes.
    document.runAutosave();
    if (c.armed) {
      EXPECT_EQ(manager.save(FilterDatabase{}, type(kXml)), disk.files[u"C:/out.xml"]);
    } else {
      EXPECT_EQ(before, disk.files);
    }
  }

  // An empty keyword file by its name is the designed empty list, and is
  // saved back as one.
  disk.files.clear();
  disk.files[u"C:/list.kws"] = "";
  startWith(u"C:/list.kws /autosave");
  EXPECT_EQ(u"\"C:/list.kws\" の読み込みが完了しました。", status());
  EXPECT_TRUE(document.autosave().armed);
  document.runAutosave();
  EXPECT_EQ("", disk.files[u"C:/list.kws"]);
}

// A pipe cannot tell its size: a count that claims far more than comes must
// end in the end-of-stream error, not in one huge allocation.
TEST_F(StartUpTest, StandardInputIsReadWithinWhatItDelivers) {
  const std::string claims(
      "\x01\0\0\0\xff\xff\xff\x7f\xff\xff\xff\x7f"
      "abcd",
      16);
  for (const std::u16string line : {u"/load_stdin /load_type_version 513", u"/load_stdin"}) {
    SCOPED_TRACE(testing::PrintToString(line));
    startWith(line, claims);
    EXPECT_EQ(0u, status().find(u"読み込みに失敗しました。（")) << testing::PrintToString(status());
    EXPECT_EQ(0u, document.database().size());
  }
  startWith(u"/load_stdin /load_type_version 513", claims);
  EXPECT_EQ(u"読み込みに失敗しました。（ストリームが終端に達しました。)", status());
}

TEST_F(ManagerDocumentTest, DialogFilterText) {
  const DataType a{0, u"A", {u"*.a", u"b"}}, native = db_filter::nativeType();
  const std::u16string expected = std::u16string(u"A(*.a;b)") + u'\0' + u"*.a;b" + u'\0' +
                                  u"Ruvo コマンドデータベース ver 1.0(*.ruvo_bin_10)" + u'\0' +
                                  u"*.ruvo_bin_10" + u'\0' + u'\0';
  EXPECT_EQ(expected, ManagerDocument::dialogFilterText({&a, &native}));
}

}  // namespace
