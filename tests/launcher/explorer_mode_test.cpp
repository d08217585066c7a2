// Explorer mode in the launcher window, in-process: real folder trees made
// by the test, the folder search's worker reading them, the window driven
// through its messages and keys, the operations on their built-in keys.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "launcher/core/explorer/folder_source.h"
#include "launcher/launcher_app.h"
#include "launcher/launcher_window.h"
#include "launcher/resources/resource.h"
#include "tests/launcher/null_backend.h"
#include "tests/support/key_input.h"
#include "tests/support/temp_dir.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"
#include "winui/text.h"

namespace {

using test_support::TempDir;

struct ExplorerBackend : NullBackend {
  std::vector<ResultRow> commands;
  std::vector<std::u16string> ranPaths;
  struct Open {
    std::u16string target;
    std::u16string verb;
  };
  std::vector<Open> opened;
  std::vector<std::u16string> added;

  std::vector<ResultRow> search(const std::u16string& text) override {
    std::vector<ResultRow> rows;
    if (text.empty()) return rows;
    for (const ResultRow& row : commands) {
      if (row.text.compare(0, text.size(), text) == 0) rows.push_back(row);
    }
    return rows;
  }
  std::u16string commandPath(std::uint32_t item) const override {
    return item < commands.size() ? commands[item].iconPath : std::u16string();
  }
  void runPath(LauncherView&, const std::u16string& path) override { ranPaths.push_back(path); }
  void openFolder(LauncherView&, const std::u16string& target,
                  const std::u16string& verb) override {
    opened.push_back({target, verb});
  }
  void addCommand(LauncherView&, const std::u16string& path) override { added.push_back(path); }
};

// The loop runs until done() holds or the time is up.
std::function<bool()> g_done;
DWORD g_deadline = 0;
void CALLBACK checkDone(HWND, UINT, UINT_PTR, DWORD now) {
  if (g_done() || now > g_deadline) PostQuitMessage(0);
}

class ExplorerModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() + u"/tree";
    for (const char16_t* folder : {u"", u"/Alpha", u"/Alpha/inner", u"/beta", u"/gamma"}) {
      tansy::PathEntry(root + folder).createDirectory();
    }
    for (const char16_t* file : {u"/Alpha/a1.txt", u"/Alpha/inner/deep.txt", u"/beta/b1.txt",
                                 u"/readme.txt", u"/notes.md"}) {
      dir.writeFile(std::u16string(u"tree") + file, "x");
    }
    auto fake = std::make_unique<ExplorerBackend>();
    backend = fake.get();
    backend->commands = {
        {0, u"tree", root, u""},                        // a folder
        {1, u"readme", root + u"/readme.txt", u""},     // a file
        {2, u"nowhere", root + u"/nope/missing", u""},  // neither it nor its folder
    };
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    owner = createHiddenOwner(GetModuleHandleW(nullptr));
    window = std::make_unique<LauncherWindow>(loop, GetModuleHandleW(nullptr), std::move(fake));
    ASSERT_TRUE(window->create(owner));
    hwnd = window->hwnd();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetFocus(window->edit());
  }
  void TearDown() override {
    if (window && window->hwnd()) ShowWindow(window->hwnd(), SW_HIDE);
    window.reset();
    DestroyWindow(owner);
  }

  std::u16string editText() const { return window->editText(); }
  std::u16string caption() const { return winui::windowText(hwnd); }
  // Types text as the keyboard would: each character appended in turn.
  void typeChars(const std::u16string& text) {
    for (char16_t c : text) {
      const std::u16string now = editText() + c;
      SetWindowTextW(window->edit(), winui::wide(now));
    }
  }
  void setText(const std::u16string& text) { SetWindowTextW(window->edit(), winui::wide(text)); }
  void pressKey(WPARAM key, std::initializer_list<int> modifiers = {}) {
    test_support::HeldKeys held(modifiers);
    test_support::pressKey(loop, window->edit(), key);
  }
  std::vector<std::u16string> rows() const {
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < window->rowCount(); ++i) {
      wchar_t buffer[260] = {};
      ListView_GetItemText(window->list(), static_cast<int>(i), 0, buffer, 260);
      texts.push_back(winui::fromWide(buffer));
    }
    return texts;
  }
  // Runs the loop (the explorer's answers arrive through it) until the rows
  // are what is expected, or five seconds have passed.
  std::vector<std::u16string> rowsBecome(const std::vector<std::u16string>& expected) {
    g_done = [&] { return rows() == expected; };
    g_deadline = GetTickCount() + 5000;
    if (!g_done()) {
      const UINT_PTR timer = SetTimer(nullptr, 0, 20, checkDone);
      loop.run();
      KillTimer(nullptr, timer);
    }
    return rows();
  }
  // Runs the loop until the list holds n rows (or five seconds have
  // passed); the number of rows then.
  std::size_t rowCountBecomes(std::size_t n) {
    g_done = [&] { return window->rowCount() == n; };
    g_deadline = GetTickCount() + 5000;
    if (!g_done()) {
      const UINT_PTR timer = SetTimer(nullptr, 0, 20, checkDone);
      loop.run();
      KillTimer(nullptr, timer);
    }
    return window->rowCount();
  }
  std::u16string nativeRoot() const { return tansy::backslashPath(root); }

  TempDir dir;
  std::u16string root;
  winui::MessageLoop loop;
  ExplorerBackend* backend = nullptr;
  HWND owner = nullptr;
  std::unique_ptr<LauncherWindow> window;
  HWND hwnd = nullptr;
};

const std::vector<std::u16string> kRootListing = {u"Alpha", u"beta", u"gamma", u"notes.md",
                                                  u"readme.txt"};

TEST_F(ExplorerModeTest, ASeparatorAfterAFolderKeywordEntersItAndDeletingItLeaves) {
  typeChars(u"tree");
  ASSERT_EQ(rows(), std::vector<std::u16string>{u"tree"});
  typeChars(u"\\");
  EXPECT_TRUE(window->explorerMode());
  EXPECT_EQ(window->explorer().prefix(), u"tree\\");
  EXPECT_EQ(caption(), nativeRoot());
  EXPECT_EQ(rowsBecome(kRootListing), kRootListing);
  EXPECT_EQ(window->selectedRow(), 0);

  // The text after the prefix filters.
  typeChars(u"be");
  EXPECT_EQ(rowsBecome({u"beta"}), std::vector<std::u16string>{u"beta"});
  // "a/b" searches one level per segment.
  setText(u"tree\\alpha/a1");
  EXPECT_EQ(rowsBecome({u"Alpha/a1.txt"}), std::vector<std::u16string>{u"Alpha/a1.txt"});

  // The prefix edited away: back to the command.
  setText(u"tree");
  EXPECT_FALSE(window->explorerMode());
  EXPECT_EQ(caption(), u"Ruvo");
  EXPECT_EQ(rows(), std::vector<std::u16string>{u"tree"});
}

TEST_F(ExplorerModeTest, ASeparatorAfterAFileKeywordOrAPastedPathIsJustText) {
  typeChars(u"readme\\");
  EXPECT_FALSE(window->explorerMode());
  EXPECT_EQ(caption(), u"Ruvo");
  setText(u"tree\\");  // pasted: longer by more than one character
  EXPECT_FALSE(window->explorerMode());
}

TEST_F(ExplorerModeTest, DeepSearchFindsEntriesBelowTheLevelsWhenThePathSearchFindsNothing) {
  typeChars(u"tree\\");
  rowsBecome(kRootListing);
  typeChars(u"deep");
  EXPECT_EQ(rowsBecome({u"Alpha/inner/deep.txt"}),
            std::vector<std::u16string>{u"Alpha/inner/deep.txt"});
}

TEST_F(ExplorerModeTest, TabEntersAFolderCommandAndTabAgainTypesItsPath) {
  typeChars(u"tree");
  pressKey(VK_TAB);
  ASSERT_TRUE(window->explorerMode());
  EXPECT_EQ(editText(), u"");
  EXPECT_EQ(rowsBecome(kRootListing), kRootListing);
  typeChars(u"gam");
  rowsBecome({u"gamma"});
  pressKey(VK_TAB);
  EXPECT_FALSE(window->explorerMode());
  EXPECT_EQ(editText(), root + u"/gam");
  EXPECT_EQ(caption(), u"Ruvo");
}

TEST_F(ExplorerModeTest, StepExplorerModeOnAFileShowsItsFolderWithTheNameAsFilter) {
  typeChars(u"readme");
  pressKey(VK_TAB);
  ASSERT_TRUE(window->explorerMode());
  EXPECT_EQ(caption(), nativeRoot());
  EXPECT_EQ(editText(), u"readme.txt");
  EXPECT_EQ(rowsBecome({u"readme.txt"}), std::vector<std::u16string>{u"readme.txt"});
  // A command whose path names nothing, in a folder that is not there
  // either: the caption says so.
  setText(u"");
  pressKey(VK_TAB);  // back to command-launcher mode first
  setText(u"nowhere");
  ASSERT_FALSE(window->explorerMode());
  pressKey(VK_TAB);
  EXPECT_FALSE(window->explorerMode());
  EXPECT_EQ(caption(), u"選択中の項目はフォルダではありません");
}

TEST_F(ExplorerModeTest, ATypedPathWhoseLastPartNamesNothingKeepsOnlyThatPart) {
  setText(root + u"/Alpha/zz");
  ASSERT_EQ(window->rowCount(), 0u);
  pressKey(VK_TAB);
  ASSERT_TRUE(window->explorerMode());
  EXPECT_EQ(caption(), nativeRoot() + u"\\Alpha");
  EXPECT_EQ(editText(), u"zz");
  // Nothing at all to enter: caption error 132.
  setText(u"");
  pressKey(VK_TAB);
  setText(u"no such thing");
  pressKey(VK_TAB);
  EXPECT_FALSE(window->explorerMode());
  EXPECT_EQ(caption(), u"選択中の項目はフォルダではありません");
}

TEST_F(ExplorerModeTest, StepInAndStepOutMoveBetweenFolders) {
  typeChars(u"tree");
  pressKey(VK_TAB);
  rowsBecome(kRootListing);
  pressKey(0xF0);  // StepIn on the selected "Alpha"
  EXPECT_EQ(caption(), nativeRoot() + u"\\Alpha");
  EXPECT_EQ(rowsBecome({u"inner", u"a1.txt"}), (std::vector<std::u16string>{u"inner", u"a1.txt"}));
  pressKey(VK_DOWN);
  pressKey(0xF0);  // a file: caption error 132
  EXPECT_EQ(caption(), u"選択中の項目はフォルダではありません");
  SendMessageW(hwnd, WM_TIMER, LauncherWindow::kCaptionTimer, 0);
  pressKey(VK_BACK, {VK_SHIFT});  // StepOut
  EXPECT_EQ(caption(), nativeRoot());
  EXPECT_EQ(rowsBecome(kRootListing), kRootListing);

  // A typed path steps out by its own separators, up to the root it was
  // typed under, and then above the root.
  setText(u"Alpha/inner/");
  pressKey(VK_BACK, {VK_SHIFT});
  EXPECT_EQ(editText(), u"Alpha/");
  pressKey(VK_BACK, {VK_SHIFT});
  EXPECT_EQ(editText(), u"");
  EXPECT_EQ(caption(), nativeRoot()) << "the parent of \"Alpha/\" is the root";
  EXPECT_EQ(rowsBecome(kRootListing), kRootListing);
  pressKey(VK_BACK, {VK_SHIFT});
  EXPECT_EQ(caption(), tansy::backslashPath(dir.path()));
  EXPECT_EQ(rowsBecome({u"tree"}), std::vector<std::u16string>{u"tree"});
}

// Entered by typing "tree\": the prefix stands for the root, and its
// separator is no typed path to step out of.
TEST_F(ExplorerModeTest, StepOutAfterATypedPrefixReachesTheParent) {
  typeChars(u"tree\\");
  ASSERT_TRUE(window->explorerMode());
  rowsBecome(kRootListing);
  pressKey(VK_BACK, {VK_SHIFT});
  EXPECT_EQ(caption(), tansy::backslashPath(dir.path()));
  EXPECT_EQ(editText(), u"tree\\");
  EXPECT_EQ(rowsBecome({u"tree"}), std::vector<std::u16string>{u"tree"});

  // A folder typed after the prefix goes first, the prefix stays.
  pressKey(0xF0);  // StepIn on "tree"
  ASSERT_EQ(caption(), nativeRoot());
  setText(u"beta/");
  pressKey(VK_BACK, {VK_SHIFT});
  EXPECT_EQ(editText(), u"");
  EXPECT_EQ(caption(), nativeRoot());
}

TEST_F(ExplorerModeTest, StepOutAtADriveRootSaysThereIsNoParent) {
  setText(u"C:\\");
  pressKey(VK_TAB);
  ASSERT_TRUE(window->explorerMode());
  setText(u"");
  pressKey(VK_BACK, {VK_SHIFT});
  EXPECT_EQ(caption(), u"これ以上、上のフォルダは存在しません");
}

TEST_F(ExplorerModeTest, ReloadReadsTheFolderAgain) {
  typeChars(u"tree\\");
  rowsBecome(kRootListing);
  dir.writeFile(u"tree/zeta.txt", "new");
  pressKey(VK_F5);
  std::vector<std::u16string> expected = kRootListing;
  expected.push_back(u"zeta.txt");
  EXPECT_EQ(rowsBecome(expected), expected);
}

TEST_F(ExplorerModeTest, NoMoreRowsThanTheResultLimit) {
  auto fake = std::make_unique<ExplorerBackend>();
  fake->commands = backend->commands;
  fake->settings.maxResult = 3;
  window.reset();
  backend = fake.get();
  window = std::make_unique<LauncherWindow>(loop, GetModuleHandleW(nullptr), std::move(fake));
  ASSERT_TRUE(window->create(owner));
  hwnd = window->hwnd();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  typeChars(u"tree\\");
  const std::vector<std::u16string> first3(kRootListing.begin(), kRootListing.begin() + 3);
  EXPECT_EQ(rowsBecome(first3), first3);
}

// The file system, with the reads of one folder held until the test lets
// them go: the search is still running while the user moves the selection.
class HeldFolder : public FolderSource {
 public:
  explicit HeldFolder(std::u16string held) : held_(std::move(held)) {}
  bool list(const std::u16string& folder, FolderEntrySink& sink) override {
    if (folder == held_) {
      std::unique_lock<std::mutex> lock(mutex_);
      opened_.wait(lock, [this] { return open_; });
    }
    return system_->list(folder, sink);
  }
  void open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::shared_ptr<FolderSource> system_ = systemFolderSource();
  std::u16string held_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Down while the deep search still runs: the rows its later answers bring
// must not move the selection back to the first row, so that Enter runs
// the row the user chose.
TEST_F(ExplorerModeTest, AnswersOfARunningSearchKeepTheSelectedEntry) {
  dir.writeFile(u"tree/Alpha/inner/x1.txt", "x");
  auto held = std::make_shared<HeldFolder>(root + u"/Alpha/inner");
  auto fake = std::make_unique<ExplorerBackend>();
  fake->commands = backend->commands;
  window.reset();
  backend = fake.get();
  window = std::make_unique<LauncherWindow>(loop, GetModuleHandleW(nullptr), std::move(fake), held);
  ASSERT_TRUE(window->create(owner));
  hwnd = window->hwnd();
  ShowWindow(hwnd, SW_SHOWNORMAL);

  struct OpenAtEnd {
    HeldFolder& held;
    ~OpenAtEnd() { held.open(); }
  } openAtEnd{*held};

  // The folders of one level come in reading order: which of the two rows
  // is first is the file system's choice.
  typeChars(u"tree\\1");
  ASSERT_EQ(rowCountBecomes(2), 2u);
  std::vector<std::u16string> first = rows();
  std::sort(first.begin(), first.end());
  ASSERT_EQ(first, (std::vector<std::u16string>{u"Alpha/a1.txt", u"beta/b1.txt"}));
  pressKey(VK_DOWN);
  ASSERT_EQ(window->selectedRow(), 1);
  const std::u16string chosen = rows()[1];

  held->open();
  ASSERT_EQ(rowCountBecomes(3), 3u) << "the held folder's answer did not arrive";
  EXPECT_EQ(rows()[2], u"Alpha/inner/x1.txt");
  EXPECT_EQ(window->selectedRow(), 1) << "the answer moved the selection";
  pressKey(VK_RETURN);
  EXPECT_EQ(backend->ranPaths, std::vector<std::u16string>{root + u"/" + chosen});
}

TEST_F(ExplorerModeTest, AnswersArrivingWhileHiddenStillFillTheRows) {
  typeChars(u"tree");
  pressKey(VK_TAB);
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_EQ(rowsBecome(kRootListing), kRootListing);
}

// The operations of both modes on their built-in keys (Tab, Shift+Backspace,
// Oem_attn and F5 are above); Enter, Shift+Enter, Ctrl+Enter, Ctrl+Insert.
TEST_F(ExplorerModeTest, TheOtherOperationsUseTheSelectedEntrysPath) {
  typeChars(u"tree\\");
  rowsBecome(kRootListing);
  pressKey(VK_DOWN);  // beta
  pressKey(VK_RETURN);
  EXPECT_EQ(backend->ranPaths, std::vector<std::u16string>{root + u"/beta"});
  pressKey(VK_RETURN, {VK_SHIFT});
  ASSERT_EQ(backend->opened.size(), 1u);
  EXPECT_EQ(backend->opened[0].target, root + u"/beta");
  EXPECT_EQ(backend->opened[0].verb, u"");
  pressKey(VK_INSERT, {VK_CONTROL});
  EXPECT_EQ(backend->added, std::vector<std::u16string>{root + u"/beta"});
  pressKey(VK_RETURN, {VK_CONTROL});
  EXPECT_EQ(caption(), u"ファイル選択ダイアログが見つかりませんでした");
  SendMessageW(hwnd, WM_TIMER, LauncherWindow::kCaptionTimer, 0);

  // With no row: the typed path under the root.
  typeChars(u"zz");
  rowsBecome({});
  pressKey(VK_RETURN, {VK_SHIFT});
  ASSERT_EQ(backend->opened.size(), 2u);
  EXPECT_EQ(backend->opened[1].target, root + u"/zz");
  pressKey(VK_INSERT, {VK_CONTROL});
  EXPECT_EQ(backend->added.size(), 1u);

  // AddCommand and Reload belong to explorer mode: passed over elsewhere.
  setText(u"readme");
  pressKey(VK_INSERT, {VK_CONTROL});
  EXPECT_EQ(backend->added.size(), 1u);
}

TEST_F(ExplorerModeTest, ACustomisedBindingRunsInItsMode) {
  backend->settings.activeKeyTable = {
      {KeyStroke{false, false, false, false, VK_F2}, Operation::StepIn},
      {KeyStroke{false, false, false, false, VK_F3}, Operation::StepOut}};
  typeChars(u"tree");
  pressKey(VK_F2);
  ASSERT_TRUE(window->explorerMode());
  rowsBecome(kRootListing);
  pressKey(VK_F2);
  EXPECT_EQ(caption(), nativeRoot() + u"\\Alpha");
  pressKey(VK_F3);
  EXPECT_EQ(caption(), nativeRoot());
  pressKey(VK_TAB);  // no longer bound: the dialog's own Tab
  EXPECT_TRUE(window->explorerMode());
}

}  // namespace
