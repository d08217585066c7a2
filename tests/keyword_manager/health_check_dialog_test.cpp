// The database's health check in the keyword manager's frame, in-process:
// the menu command opens the modeless dialog, the check runs on its worker
// (over the real file system and shell shortcuts, held at one command by a
// gate where a test needs it) while the main list is edited, the lines
// select their commands in the list, shortcut lines go to the expansion,
// and a check can be cancelled, restarted, and outlived by the frame.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "command_db/command_list_writer.h"
#include "keyword_manager/core/system_health_probe.h"
#include "keyword_manager/health_check_dialog.h"
#include "keyword_manager/manager_window.h"
#include "keyword_manager/resources/resource.h"
#include "keyword_manager/thread_shortcut_reader.h"
#include "tests/support/key_input.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/shell/shell_link.h"
#include "utility/stream/memory_stream.h"
#include "winui/list_view.h"
#include "winui/text.h"

namespace {

using Lines = std::vector<std::u16string>;

// Holds the worker in its probe of one path until the test opens it.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  std::u16string path;
  bool reached = false;
  bool open = false;
  bool probeGone = false;
  // What the web servers answer (no test goes out to the network), and
  // what was asked.
  tansy::WebStatus web{tansy::WebStatus::Kind::answered, 404};
  std::vector<std::u16string> webAsked;

  void openGate() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  bool isReached() {
    std::lock_guard<std::mutex> lock(mutex);
    return reached;
  }
  bool isProbeGone() {
    std::lock_guard<std::mutex> lock(mutex);
    return probeGone;
  }
};

// The real probe, with the gate in front of its file probe.
class GatedSystemProbe : public HealthProbe {
 public:
  explicit GatedSystemProbe(std::shared_ptr<Gate> gate)
      : gate_(std::move(gate)), real_(std::make_unique<ThreadShortcutReader>()) {}
  ~GatedSystemProbe() override {
    {
      std::lock_guard<std::mutex> lock(gate_->mutex);
      gate_->probeGone = true;
    }
    gate_->changed.notify_all();
  }
  std::optional<bool> drivePowered(char16_t letter) override { return real_.drivePowered(letter); }
  EntryAnswer probeEntry(const std::u16string& path) override {
    {
      std::unique_lock<std::mutex> lock(gate_->mutex);
      if (!gate_->path.empty() && tansy::normalizePath(path) == gate_->path) {
        gate_->reached = true;
        gate_->changed.wait_for(lock, std::chrono::seconds(20), [this] { return gate_->open; });
      }
    }
    return real_.probeEntry(path);
  }
  ShortcutReader& shortcuts() override { return real_.shortcuts(); }
  tansy::WebStatus askWeb(const std::u16string& url) override {
    std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->webAsked.push_back(url);
    return gate_->web;
  }

 private:
  std::shared_ptr<Gate> gate_;
  SystemHealthProbe real_;
};

struct HealthServices : WindowServices {
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::vector<std::u16string> boxes;

  void showBox(HWND, const std::u16string& text) override { boxes.push_back(text); }
  HealthCheckWorker::ProbeMaker healthProbeMaker() override {
    std::shared_ptr<Gate> shared = gate;
    return [shared]() -> std::unique_ptr<HealthProbe> {
      return std::make_unique<GatedSystemProbe>(shared);
    };
  }
};

struct CountingSettings : SettingsStore {
  int written = 0;
  void write(const ManagerSettings&) override { ++written; }
};

// A visible dialog of the thread with this caption.
struct CaptionSearch {
  std::u16string caption;
  HWND found = nullptr;
};
BOOL CALLBACK findCaption(HWND w, LPARAM search) {
  auto* s = reinterpret_cast<CaptionSearch*>(search);
  if (IsWindowVisible(w) && winui::windowText(w) == s->caption) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

class HealthCheckDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    for (const char16_t* folder : {u"tools", u"links", u"DB_Filters"}) {
      CreateDirectoryW(winui::wide(tansy::backslashPath(dir.file(folder))), nullptr);
    }
    const std::u16string tool = dir.writeFile(u"tools/tool.exe", "MZ");
    dir.writeFile(u"tools/gate.exe", "MZ");
    makeLink(u"links/tool.lnk", tool);
    // A shortcut whose target went after it was made.
    const std::u16string gone = dir.writeFile(u"tools/gone.exe", "MZ");
    makeLink(u"links/broken.lnk", gone);
    DeleteFileW(winui::wide(tansy::backslashPath(gone)));
    goneTarget = tansy::backslashPath(gone);
    dir.writeFile(u"links/site.url", "[InternetShortcut]\r\nURL=https://example.com/\r\n");

    FilterDatabase db;
    db.commands = {{u"tool", tool, u"", u""},
                   {u"gone", dir.file(u"tools/gone.exe"), u"", u""},
                   {u"gate", dir.file(u"tools/gate.exe"), u"", u""},
                   {u"link", dir.file(u"links/tool.lnk"), u"", u""},
                   {u"broken", dir.file(u"links/broken.lnk"), u"", u""},
                   {u"site", dir.file(u"links/site.url"), u"", u""},
                   {u"web", u"https://example.com/", u"", u""},
                   {u"Tool", tool, u"-x", u""}};
    tansy::MemoryOutputStream out;
    writeCommandList(db, out);
    dbPath = dir.writeFile(u"health.ruvo_bin_10", out.bytes());
  }
  void TearDown() override {
    window.reset();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    CoUninitialize();
  }

  void makeLink(const std::u16string& name, const std::u16string& target) {
    tansy::ShellLink link;
    link.setTargetPath(tansy::backslashPath(target));
    link.setWorkingDirectory(tansy::backslashPath(tansy::directoryPart(target)));
    link.setShowCommand(SW_SHOWNORMAL);
    link.save(dir.file(name));
  }

  void start() {
    auto fake = std::make_unique<HealthServices>();
    services = fake.get();
    window = std::make_unique<ManagerWindow>(loop, GetModuleHandleW(nullptr),
                                             dir.file(u"DB_Filters"), settings, std::move(fake));
    ASSERT_TRUE(window->create());
    window->show(SW_SHOWNORMAL, u"");
    ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
    hwnd = window->hwnd();
    list = window->view().list();
  }
  // Opens the check from the menu, held at the gate's command if set.
  void openCheck(const std::u16string& gatePath = {}) {
    services->gate->path = gatePath;
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ID_HEALTH_CHECK, 0), 0);
    dialog = window->healthCheck().hwnd();
    ASSERT_NE(nullptr, dialog);
    lines = GetDlgItem(dialog, IDC_HEALTH_LIST);
  }
  // Messages (the worker's timer among them) until the condition holds.
  bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 15000) {
    for (int waited = 0; waited < milliseconds; waited += 5) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) loop.dispatch(msg);
      if (condition()) return true;
      Sleep(5);
    }
    return false;
  }
  bool pumpUntilStatusBegins(const std::u16string& text) {
    return pumpUntil([&] { return checkStatus().rfind(text, 0) == 0; });
  }
  void click(int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  void selectLine(int row) {
    winui::list_view::clearSelection(lines);
    if (row >= 0) winui::list_view::select(lines, static_cast<std::size_t>(row), true);
  }
  std::u16string checkStatus() const {
    return winui::windowText(GetDlgItem(dialog, IDC_HEALTH_STATUS));
  }
  bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  // Each line as "keyword | text".
  Lines shownLines() const {
    Lines out;
    for (int row = 0; row < ListView_GetItemCount(lines); ++row) {
      out.push_back(winui::list_view::cellText(lines, row, 0) + u" | " +
                    winui::list_view::cellText(lines, row, 2));
    }
    return out;
  }
  int lineNamed(const std::u16string& keyword) const {
    for (int row = 0; row < ListView_GetItemCount(lines); ++row) {
      if (winui::list_view::cellText(lines, row, 0) == keyword) return row;
    }
    return -1;
  }
  std::vector<std::u16string> selectedKeywords() const {
    std::vector<std::u16string> out;
    for (std::size_t row : winui::list_view::selectedRows(list)) {
      out.push_back(winui::list_view::cellText(list, static_cast<int>(row), 0));
    }
    return out;
  }
  int mainRowNamed(const std::u16string& keyword) const {
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
      if (winui::list_view::cellText(list, row, 0) == keyword) return row;
    }
    return -1;
  }
  void clickMainColumn(int column) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = IDC_COMMAND_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = column;
    SendMessageW(window->view().hwnd(), WM_NOTIFY, IDC_COMMAND_LIST,
                 reinterpret_cast<LPARAM>(&click));
  }
  void pressDeleteOn(int row) {
    winui::list_view::clearSelection(list);
    winui::list_view::select(list, static_cast<std::size_t>(row), true);
    test_support::pressKey(loop, list, VK_DELETE);
  }

  test_support::TempDir dir;
  std::u16string dbPath;
  std::u16string goneTarget;
  winui::MessageLoop loop;
  CountingSettings settings;
  HealthServices* services = nullptr;
  std::unique_ptr<ManagerWindow> window;
  HWND hwnd = nullptr;
  HWND list = nullptr;
  HWND dialog = nullptr;
  HWND lines = nullptr;
};

TEST_F(HealthCheckDialogTest, RunsBesideTheListAndSelectsTheCommandsOfItsLines) {
  start();
  openCheck(dir.file(u"tools/gate.exe"));
  EXPECT_EQ(u"データベースの点検", winui::windowText(dialog));
  EXPECT_TRUE(IsWindowVisible(dialog));

  // The file holds the commands in command order: broken, gate, gone,
  // link, site, Tool, tool, web. Held at the second, the first is through.
  ASSERT_TRUE(
      pumpUntil([&] { return services->gate->isReached() && ListView_GetItemCount(lines) == 1; }));
  ASSERT_TRUE(pumpUntil([&] { return checkStatus().find(u"（1 / 8）") != std::u16string::npos; }))
      << testing::PrintToString(checkStatus());
  EXPECT_EQ(u"点検しています（1 / 8）。問題: 1件、未確認: 0件", checkStatus());
  HWND progress = GetDlgItem(dialog, IDC_HEALTH_PROGRESS);
  EXPECT_EQ(1, SendMessageW(progress, PBM_GETPOS, 0, 0));
  EXPECT_EQ(8, SendMessageW(progress, PBM_GETRANGE, FALSE, 0));
  EXPECT_TRUE(enabled(IDC_HEALTH_CANCEL));
  EXPECT_FALSE(enabled(IDC_HEALTH_RESTART));

  // The main list is usable meanwhile: a command goes, the list is sorted.
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  pressDeleteOn(mainRowNamed(u"link"));
  ASSERT_EQ(7, ListView_GetItemCount(list));
  clickMainColumn(0);  // descending: web, Tool, tool, site, gone, gate, broken

  services->gate->openGate();
  ASSERT_TRUE(pumpUntilStatusBegins(u"点検が終わりました。"))
      << testing::PrintToString(checkStatus());
  EXPECT_EQ(u"点検が終わりました。問題: 3件、未確認: 2件", checkStatus());
  EXPECT_EQ(
      (Lines{
          u"broken | ショートカットのリンク先が見つかりません（リンク先: " + goneTarget + u"）",
          u"gone | 見つかりません",
          u"site | 未確認: URLまたはネットワーク上のパスです（リンク先: https://example.com/）",
          u"tool | 同じキーワードとパスのコマンドが前にあります",
          u"web | 未確認: URLまたはネットワーク上のパスです",
      }),
      shownLines());
  EXPECT_EQ(8, SendMessageW(progress, PBM_GETPOS, 0, 0));
  EXPECT_FALSE(enabled(IDC_HEALTH_CANCEL));
  EXPECT_TRUE(enabled(IDC_HEALTH_RESTART));
  EXPECT_FALSE(enabled(IDC_HEALTH_SELECT)) << "nothing selected yet";

  // A line selects its command where the sort put it.
  selectLine(lineNamed(u"broken"));
  EXPECT_TRUE(enabled(IDC_HEALTH_SELECT));
  click(IDC_HEALTH_SELECT);
  EXPECT_EQ(std::vector<std::u16string>{u"broken"}, selectedKeywords());
  EXPECT_EQ(u"コマンドを一覧で選択しました（1件）。", window->bars().status());
  EXPECT_EQ(u"broken", winui::windowText(GetDlgItem(window->view().hwnd(), IDC_KEYWORD_EDIT)));

  // Two lines at once; a command that repeats another selects only itself.
  winui::list_view::clearSelection(lines);
  winui::list_view::select(lines, static_cast<std::size_t>(lineNamed(u"gone")), true);
  winui::list_view::select(lines, static_cast<std::size_t>(lineNamed(u"tool")), false);
  click(IDC_HEALTH_SELECT);
  EXPECT_EQ((std::vector<std::u16string>{u"tool", u"gone"}), selectedKeywords());

  // A command deleted since selects nothing and says so.
  pressDeleteOn(mainRowNamed(u"gone"));
  selectLine(lineNamed(u"gone"));
  click(IDC_HEALTH_SELECT);
  EXPECT_EQ(u"選んだコマンドはもうデータベースにありません。", window->bars().status());
  EXPECT_TRUE(selectedKeywords().empty());

  // So does every command once another database is open.
  ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
  selectLine(lineNamed(u"broken"));
  click(IDC_HEALTH_SELECT);
  EXPECT_EQ(u"選んだコマンドはもうデータベースにありません。", window->bars().status());

  // Closing hides the dialog; the menu opens it again with a new check.
  click(IDCANCEL);
  EXPECT_FALSE(IsWindowVisible(dialog));
  openCheck();
  EXPECT_TRUE(IsWindowVisible(dialog));
  ASSERT_TRUE(pumpUntilStatusBegins(u"点検が終わりました。"));
  EXPECT_EQ(5u, shownLines().size());
}

TEST_F(HealthCheckDialogTest, CancelKeepsTheLinesFoundAndARestartChecksAgain) {
  start();
  openCheck(dir.file(u"tools/gate.exe"));
  ASSERT_TRUE(pumpUntil([&] { return services->gate->isReached(); }));
  click(IDC_HEALTH_CANCEL);
  services->gate->openGate();
  ASSERT_TRUE(pumpUntilStatusBegins(u"点検を中止しました"))
      << testing::PrintToString(checkStatus());
  // The command at hand was finished, no other begun.
  EXPECT_EQ(u"点検を中止しました（2 / 8）。問題: 1件、未確認: 0件", checkStatus());
  EXPECT_EQ(
      Lines{u"broken | ショートカットのリンク先が見つかりません（リンク先: " + goneTarget + u"）"},
      shownLines());
  EXPECT_FALSE(enabled(IDC_HEALTH_CANCEL));
  EXPECT_TRUE(enabled(IDC_HEALTH_RESTART));

  // Again, with the web addresses asked (the servers stood in for).
  EXPECT_TRUE(services->gate->webAsked.empty());
  CheckDlgButton(dialog, IDC_HEALTH_REMOTE, BST_CHECKED);
  services->gate->path.clear();
  click(IDC_HEALTH_RESTART);
  ASSERT_TRUE(pumpUntilStatusBegins(u"点検が終わりました。"));
  EXPECT_EQ(
      (Lines{
          u"broken | ショートカットのリンク先が見つかりません（リンク先: " + goneTarget + u"）",
          u"gone | 見つかりません",
          u"site | Webページが見つかりません（リンク先: https://example.com/、HTTP 404）",
          u"tool | 同じキーワードとパスのコマンドが前にあります",
          u"web | Webページが見つかりません（HTTP 404）",
      }),
      shownLines());
  EXPECT_EQ(u"点検が終わりました。問題: 5件、未確認: 0件", checkStatus());
  std::lock_guard<std::mutex> lock(services->gate->mutex);
  EXPECT_EQ(2u, services->gate->webAsked.size());
}

TEST_F(HealthCheckDialogTest, ShortcutLinesGoToTheExpansionWhileTheDialogWaits) {
  start();
  openCheck();
  ASSERT_TRUE(pumpUntilStatusBegins(u"点検が終わりました。"));
  // Of all the lines (none selected), the shortcut commands: broken, site.
  EXPECT_TRUE(enabled(IDC_HEALTH_EXPAND));
  const DWORD thread = GetCurrentThreadId();
  std::atomic<bool> found{false};
  Lines rows;
  bool checkWaited = false;
  bool frameWaited = false;
  std::thread helper([&] {
    for (int i = 0; i < 3000 && !found; ++i) {
      CaptionSearch search{u"ショートカットの展開"};
      EnumThreadWindows(thread, findCaption, reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) {
        found = true;
        HWND expansionList = GetDlgItem(search.found, IDC_EXPANSION_LIST);
        for (int row = 0; row < ListView_GetItemCount(expansionList); ++row) {
          rows.push_back(winui::list_view::cellText(expansionList, row, 0));
        }
        checkWaited = !IsWindowEnabled(dialog);
        frameWaited = !IsWindowEnabled(hwnd);
        SendMessageW(search.found, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      Sleep(10);
    }
  });
  click(IDC_HEALTH_EXPAND);
  helper.join();
  ASSERT_TRUE(found) << "no expansion dialog";
  EXPECT_EQ((Lines{u"broken", u"site"}), rows);
  EXPECT_TRUE(checkWaited) << "the health check took input under the expansion";
  EXPECT_TRUE(frameWaited);
  EXPECT_TRUE(IsWindowEnabled(dialog));

  // A line that is no shortcut offers nothing to expand.
  selectLine(lineNamed(u"gone"));
  EXPECT_FALSE(enabled(IDC_HEALTH_EXPAND));
}

TEST_F(HealthCheckDialogTest, TheFrameClosesWhileACheckWaitsInACall) {
  start();
  openCheck(dir.file(u"tools/gate.exe"));
  ASSERT_TRUE(pumpUntil([&] { return services->gate->isReached(); }));
  std::shared_ptr<Gate> gate = services->gate;
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
  bool quit = false;
  for (int rounds = 0; rounds < 2000 && !quit; ++rounds) {
    MSG msg;
    while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
      } else {
        loop.dispatch(msg);
      }
    }
    Sleep(5);
  }
  ASSERT_TRUE(quit);
  EXPECT_EQ(nullptr, window->hwnd());
  EXPECT_EQ(1, settings.written);
  window.reset();
  // The worker was let go; once its call returns it ends on its own.
  gate->openGate();
  for (int i = 0; i < 2000 && !gate->isProbeGone(); ++i) Sleep(5);
  EXPECT_TRUE(gate->isProbeGone());
}

}  // namespace
