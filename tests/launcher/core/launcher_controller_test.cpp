// The launcher's rules of work, without a window: the run, its history and
// its save; forgetting a learned choice; the order of the hand-off to the
// keyword manager and the reload after it; the load that another program
// held up; working without a user folder; the shutdown's saves. A stand-in
// system records what the rules asked of it, in order.
#include "launcher/core/launcher_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_db/database_file_reader.h"
#include "launcher/core/error_text.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"

namespace {

using test_support::TempDir;

class RecordingSystem : public LauncherSystem {
 public:
  std::vector<std::string> calls;
  std::vector<std::u16string> boxes;
  std::vector<ShellRequest> requests;
  bool shellTakes = true;
  bool startFails = false;
  bool running = false;
  bool gone = false;
  // Runs when the keyword manager is started: what it finds on disk then.
  std::function<void()> atStart;

  void showError(const std::u16string& text) override {
    calls.push_back("box");
    boxes.push_back(text);
  }
  void showErrorWithoutWindow(const std::u16string& text) override {
    calls.push_back("box without window");
    boxes.push_back(text);
  }
  bool openWithShell(const ShellRequest& request) override {
    calls.push_back("shell");
    requests.push_back(request);
    return shellTakes;
  }
  void setAutosaveTimer(std::uint32_t periodMs) override {
    calls.push_back("timer " + std::to_string(periodMs));
  }
  void startKeywordManager(const std::u16string& program, const std::u16string& database) override {
    calls.push_back("start");
    started = {program, database};
    if (atStart) atStart();
    if (startFails) throw std::runtime_error("no such program");
    running = true;
  }
  bool keywordManagerRunning() const override { return running; }
  void bringKeywordManagerToFront() override { calls.push_back("manager to front"); }
  void updateResults() override { calls.push_back("update"); }
  void hideForKeywordManager() override { calls.push_back("hide"); }
  void showAfterKeywordManager() override { calls.push_back("show"); }
  void bringToFront() override { calls.push_back("front"); }
  bool windowGone() const override { return gone; }

  std::pair<std::u16string, std::u16string> started;
};

Command command(const std::u16string& keyword, const std::u16string& path) {
  Command c;
  c.keyword = keyword;
  c.path = path;
  return c;
}

class LauncherControllerTest : public ::testing::Test {
 protected:
  std::u16string folder() const { return dir.path() + u"/UserData/someone"; }
  std::u16string databaseFile() const { return folder() + u"/DB.ruvo_bin_10"; }
  // The controller after a start, with two commands saved by an earlier run.
  void startWithCommands() {
    {
      LauncherController earlier(system, {}, {});
      earlier.load(folder(), u"", SettingRect{});
      earlier.addCommand(command(u"notepad", u"C:/Windows/notepad.exe"));
      earlier.addCommand(command(u"calc", u"C:/Windows/calc.exe"));
      earlier.save(false);
    }
    controller.load(folder(), u"", SettingRect{});
    system.calls.clear();
  }
  CommandDatabase onDisk() const {
    CommandDatabase db;
    tansy::FileInputStream in(databaseFile(), tansy::file_share::read);
    readDatabaseFile(in, db);
    return db;
  }
  std::uint32_t indexOf(const std::u16string& keyword) const {
    for (std::uint32_t i = 0; i < controller.database().commandCount(); ++i) {
      if (controller.database().keyword(i) == keyword) return i;
    }
    throw std::runtime_error("no such command");
  }

  TempDir dir;
  RecordingSystem system;
  mutable LauncherController controller{system, {}, {}};
};

TEST_F(LauncherControllerTest, ARunRecordsItsUsageAndSavesWhenTheSettingsSaySo) {
  startWithCommands();
  controller.setting().autoSave_Enable_ExecuteCommand = true;
  controller.runCommand(indexOf(u"calc"), true, u"ca");
  ASSERT_EQ(system.requests.size(), 1u);
  EXPECT_EQ(system.requests[0].target, u"C:\\Windows\\calc.exe");
  const CommandDatabase saved = onDisk();
  ASSERT_EQ(saved.historyCount(), 1u) << "the run is saved at once";
  EXPECT_EQ(saved.historyText(0), u"ca");
  const std::vector<ResultRow> rows = controller.search(u"ca");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].text, u"calc");
  EXPECT_TRUE(rows[0].rankedByHistory);

  // Refused by the shell, or run without history: nothing is learned.
  system.shellTakes = false;
  controller.runCommand(indexOf(u"notepad"), true, u"no");
  system.shellTakes = true;
  controller.runCommand(indexOf(u"notepad"), false, u"no");
  EXPECT_FALSE(controller.search(u"no").at(0).rankedByHistory);
  EXPECT_EQ(onDisk().historyCount(), 1u);
}

TEST_F(LauncherControllerTest, ForgettingAChoiceSavesAndListsTheResultsAnew) {
  startWithCommands();
  controller.setting().autoSave_Enable_ExecuteCommand = true;
  controller.runCommand(indexOf(u"calc"), true, u"c");
  system.calls.clear();
  controller.forgetUsage(indexOf(u"calc"), u"c");
  EXPECT_EQ(system.calls, (std::vector<std::string>{"update"}));
  EXPECT_EQ(onDisk().historyCount(), 0u) << "the forgotten usage is gone from the file too";
  EXPECT_FALSE(controller.search(u"c").at(0).rankedByHistory);
}

// Saved, backed up, started, marked as the keyword manager's (nothing
// saves over it meanwhile), hidden; asked again, it comes to the front;
// when it ends, the window comes back with what it wrote.
TEST_F(LauncherControllerTest, TheHandOffRunsInItsOrderAndTheEndReadsTheFileAgain) {
  startWithCommands();
  controller.runCommand(indexOf(u"calc"), true, u"ca");  // pending, not saved yet
  system.calls.clear();
  bool savedBeforeStart = false;
  bool backedUpBeforeStart = false;
  system.atStart = [&] {
    savedBeforeStart = onDisk().historyCount() == 1;
    backedUpBeforeStart = !TempDir::readFile(databaseFile() + u".bak").empty();
  };
  controller.startKeywordManager(u"C:/Ruvo", u"RuvoKeyEdit.exe");
  EXPECT_EQ(system.calls, (std::vector<std::string>{"start", "hide"}));
  EXPECT_TRUE(savedBeforeStart)
      << "the pending usage is saved before the keyword manager reads the file";
  EXPECT_TRUE(backedUpBeforeStart);
  EXPECT_EQ(system.started.first, u"C:/Ruvo/RuvoKeyEdit.exe");
  EXPECT_EQ(system.started.second, databaseFile());
  EXPECT_TRUE(controller.store().keywordManagerRunning());

  system.calls.clear();
  controller.startKeywordManager(u"C:/Ruvo", u"RuvoKeyEdit.exe");
  EXPECT_EQ(system.calls, (std::vector<std::string>{"manager to front"}));

  // The keyword manager wrote a database of its own.
  {
    CommandDatabase edited;
    edited.addCommand(command(u"paint", u"C:/Windows/mspaint.exe"));
    DatabaseLifecycle(folder()).save(edited, SaveOccasion::userChange);
  }
  system.running = false;
  system.calls.clear();
  controller.keywordManagerEnded();
  EXPECT_EQ(system.calls, (std::vector<std::string>{"show", "update", "front"}));
  EXPECT_FALSE(controller.store().keywordManagerRunning());
  ASSERT_EQ(controller.database().commandCount(), 1u);
  EXPECT_EQ(controller.database().keyword(0), u"paint");
}

TEST_F(LauncherControllerTest, AKeywordManagerThatCannotStartLeavesTheWindowUsable) {
  startWithCommands();
  system.startFails = true;
  controller.startKeywordManager(u"C:/Ruvo", u"RuvoKeyEdit.exe");
  EXPECT_EQ(system.calls, (std::vector<std::string>{"start", "box"}));
  ASSERT_EQ(system.boxes.size(), 1u);
  EXPECT_EQ(system.boxes[0].rfind(error_text::kKeywordManagerStart, 0), 0u)
      << test_support::toUtf8(system.boxes[0]);
  EXPECT_FALSE(controller.store().keywordManagerRunning());
}

// Without a user folder: one box at the start, the defaults and an empty
// database, no keyword manager (its box says why), and nothing saved.
TEST_F(LauncherControllerTest, WithoutAUserFolderNothingIsEverWritten) {
  controller.load(u"", u"ユーザー名を取得できません。", SettingRect{});
  ASSERT_EQ(system.boxes.size(), 1u);
  EXPECT_EQ(system.boxes[0],
            std::u16string(error_text::kSettingsLoad) + u"ユーザー名を取得できません。");
  controller.addCommand(command(u"notepad", u"notepad.exe"));
  controller.startKeywordManager(u"C:/Ruvo", u"RuvoKeyEdit.exe");
  ASSERT_EQ(system.boxes.size(), 2u);
  EXPECT_EQ(system.boxes[1],
            std::u16string(error_text::kKeywordManagerStart) + u"ユーザー名を取得できません。");
  controller.save(false);
  EXPECT_EQ(system.boxes.size(), 2u) << "no save was tried, so none failed";
  EXPECT_EQ(std::find(system.calls.begin(), system.calls.end(), "start"), system.calls.end());
}

TEST_F(LauncherControllerTest, TheAutosaveTimerFollowsTheSettingsAndSavesOnItsTick) {
  startWithCommands();
  controller.setting().autoSave_Time = 2;
  controller.applyAutosave(true);
  ASSERT_FALSE(system.calls.empty());
  EXPECT_EQ(system.calls.back().rfind("timer ", 0), 0u);
  EXPECT_NE(system.calls.back(), "timer 0");
  controller.runCommand(indexOf(u"calc"), true, u"ca");
  for (int i = 0; i < 1000 && onDisk().historyCount() == 0; ++i) controller.autosaveTick();
  EXPECT_EQ(onDisk().historyCount(), 1u) << "the timer's ticks save the pending usage";
  controller.applyAutosave(false);
  EXPECT_EQ(system.calls.back(), "timer 0");
}

}  // namespace
