// The add-command dialog in-process: proposals for a program with a version
// resource, a folder, a URL and a document; OK adds and then saves; Cancel
// and a vanished owner add nothing; the fields follow the dialog's width.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/periphery/add_command_dialog.h"
#include "launcher/resources/resource.h"
#include "tests/launcher/periphery/modal_script.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "winui/text.h"

namespace {

using test_support::comboItems;
using test_support::findDialog;
using test_support::ModalScript;
using test_support::textOf;

constexpr char16_t kCaption[] = u"コマンドの登録";

struct RecordingSink : AddCommandSink {
  std::vector<std::string> calls;
  std::vector<Command> added;
  void addCommand(const Command& command) override {
    calls.push_back("add");
    added.push_back(command);
  }
  void saveAfterAdd() override { calls.push_back("save"); }
};

// What the dialog showed when it opened.
struct Shown {
  std::u16string keyword, path, args, comment;
  std::vector<std::u16string> keywordChoices, commentChoices;
};

class AddCommandDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = CreateWindowExW(0, L"Static", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
  }
  void TearDown() override {
    if (IsWindow(owner)) DestroyWindow(owner);
  }

  // Opens the dialog for path, reads it, lets edit change it, then presses
  // OK (or Cancel).
  bool run(const std::u16string& path, bool pressOk,
           const std::function<void(HWND)>& edit = nullptr) {
    HWND dialog = nullptr;
    ModalScript script({
        [&] { return (dialog = findDialog(kCaption)) != nullptr; },
        [&] {
          shown.keyword = textOf(GetDlgItem(dialog, IDC_ADD_KEYWORD));
          shown.path = textOf(GetDlgItem(dialog, IDC_ADD_PATH));
          shown.args = textOf(GetDlgItem(dialog, IDC_ADD_ARGS));
          shown.comment = textOf(GetDlgItem(dialog, IDC_ADD_COMMENT));
          shown.keywordChoices = comboItems(GetDlgItem(dialog, IDC_ADD_KEYWORD));
          shown.commentChoices = comboItems(GetDlgItem(dialog, IDC_ADD_COMMENT));
          if (edit) edit(dialog);
          PostMessageW(dialog, WM_COMMAND, pressOk ? IDOK : IDCANCEL, 0);
          return true;
        },
    });
    const bool added = addCommandForPath(GetModuleHandleW(nullptr), owner, path, sink);
    EXPECT_FALSE(script.timedOut()) << "the dialog did not show up, step " << script.nextStep();
    return added;
  }

  HWND owner = nullptr;
  RecordingSink sink;
  Shown shown;
};

TEST_F(AddCommandDialogTest, ProgramGetsItsDescriptionsAndComments) {
  const std::u16string program = VERSIONED_EXE;
  ASSERT_TRUE(run(program, true));
  EXPECT_EQ(shown.keywordChoices,
            (std::vector<std::u16string>{u"vertool32.exe", u"バージョン確認ツール",
                                         u"the version tool"}));
  EXPECT_EQ(shown.keyword, u"the version tool");
  EXPECT_EQ(shown.commentChoices,
            (std::vector<std::u16string>{u"試験用のコメント", u"second comment"}));
  EXPECT_EQ(shown.comment, u"試験用のコメント");
  EXPECT_EQ(shown.path, program);
  EXPECT_EQ(shown.args, u"");
  ASSERT_EQ(sink.added.size(), 1u);
  EXPECT_EQ(sink.added[0].keyword, u"the version tool");
  EXPECT_EQ(sink.added[0].comment, u"試験用のコメント");
}

TEST_F(AddCommandDialogTest, FolderUrlAndDocumentGetTheirNames) {
  test_support::TempDir dir;
  const std::u16string folder = tansy::backslashPath(dir.path()) + u"\\Data\\";
  CreateDirectoryW(winui::wide(folder), nullptr);
  const std::u16string document = tansy::backslashPath(dir.writeFile(u"メモ.txt", "x"));
  const struct {
    std::u16string path;
    std::u16string keyword;
  } cases[] = {
      {folder, u"Data"},
      {u"http://example.com/download/setup.exe", u"setup.exe"},
      {document, u"メモ.txt"},
      // A program without a version resource: its name, no comment, no
      // error.
      {tansy::backslashPath(dir.writeFile(u"plain.exe", "MZ")), u"plain.exe"},
  };
  for (const auto& c : cases) {
    RecordingSink fresh;
    sink = fresh;
    ASSERT_TRUE(run(c.path, true)) << test_support::toUtf8(c.path);
    EXPECT_EQ(shown.keyword, c.keyword);
    EXPECT_EQ(shown.keywordChoices, std::vector<std::u16string>{c.keyword});
    EXPECT_EQ(shown.path, c.path);
    EXPECT_EQ(shown.comment, u"");
    EXPECT_TRUE(shown.commentChoices.empty());
  }
}

TEST_F(AddCommandDialogTest, OkAddsTheEditedFieldsAndThenSaves) {
  ASSERT_TRUE(run(u"C:\\Tools\\app.bat", true, [](HWND dialog) {
    SetDlgItemTextW(dialog, IDC_ADD_KEYWORD, L"ap");
    SetDlgItemTextW(dialog, IDC_ADD_ARGS, L"/x \"y z\"");
    SetDlgItemTextW(dialog, IDC_ADD_COMMENT, L"説明");
  }));
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"add", "save"}));
  ASSERT_EQ(sink.added.size(), 1u);
  const Command expected{u"ap", u"C:\\Tools\\app.bat", u"/x \"y z\"", u"説明"};
  EXPECT_EQ(sink.added[0], expected);
}

TEST_F(AddCommandDialogTest, EveryFieldEmptiedIsAddedAsIs) {
  ASSERT_TRUE(run(u"C:\\Tools\\app.bat", true, [](HWND dialog) {
    for (int id : {IDC_ADD_KEYWORD, IDC_ADD_PATH, IDC_ADD_ARGS, IDC_ADD_COMMENT}) {
      SetDlgItemTextW(dialog, id, L"");
    }
  }));
  ASSERT_EQ(sink.added.size(), 1u);
  EXPECT_EQ(sink.added[0], Command{});
}

TEST_F(AddCommandDialogTest, CancelAddsNothing) {
  EXPECT_FALSE(run(u"C:\\Tools\\app.bat", false));
  EXPECT_TRUE(sink.calls.empty());
}

TEST_F(AddCommandDialogTest, OwnerDestroyedWhileOpenAddsNothing) {
  HWND dialog = nullptr;
  ModalScript script({
      [&] { return (dialog = findDialog(kCaption)) != nullptr; },
      [&] {
        SetDlgItemTextW(dialog, IDC_ADD_KEYWORD, L"never");
        DestroyWindow(owner);
        return true;
      },
  });
  EXPECT_FALSE(addCommandForPath(GetModuleHandleW(nullptr), owner, u"C:\\x.txt", sink));
  EXPECT_FALSE(script.timedOut());
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(AddCommandDialogTest, WideningWidensTheFieldsAndTheHeightStays) {
  struct Widths {
    int fields[4];
    LONG okLeft, cancelLeft;
  };
  const auto measure = [](HWND dialog) {
    Widths w{};
    const int ids[] = {IDC_ADD_KEYWORD, IDC_ADD_PATH, IDC_ADD_ARGS, IDC_ADD_COMMENT};
    for (int i = 0; i < 4; ++i) {
      RECT r{};
      GetWindowRect(GetDlgItem(dialog, ids[i]), &r);
      w.fields[i] = r.right - r.left;
    }
    RECT ok{}, cancel{};
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancel);
    w.okLeft = ok.left;
    w.cancelLeft = cancel.left;
    return w;
  };
  Widths before{}, after{};
  MINMAXINFO limits{};
  RECT window{}, ok{}, cancel{};
  HWND dialog = nullptr;
  ModalScript script({
      [&] { return (dialog = findDialog(kCaption)) != nullptr; },
      [&] {
        before = measure(dialog);
        GetWindowRect(dialog, &window);
        GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
        GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancel);
        SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + 100,
                     window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
        after = measure(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
      },
  });
  addCommandForPath(GetModuleHandleW(nullptr), owner, u"C:\\x.txt", sink);
  ASSERT_FALSE(script.timedOut());
  const LONG height = window.bottom - window.top;
  EXPECT_EQ(limits.ptMinTrackSize.y, height);
  EXPECT_EQ(limits.ptMaxTrackSize.y, height);
  EXPECT_EQ(limits.ptMinTrackSize.x, (window.right - ok.left) + (window.right - cancel.right));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after.fields[i], before.fields[i] + 100) << i;
  EXPECT_EQ(after.okLeft, before.okLeft + 100);
  EXPECT_EQ(after.cancelLeft, before.cancelLeft + 100);
}

}  // namespace
