// The database's health check over a prepared folder tree and over a
// stand-in system: what it reports for missing, present and shortcut
// targets and for repeated commands, that a sleeping drive is never
// touched, when remote targets are asked, and cancellation.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "keyword_manager/core/health_check.h"
#include "keyword_manager/core/system_health_probe.h"
#include "tests/keyword_manager/core/fake_health_probe.h"
#include "tests/support/temp_dir.h"
#include "utility/file/file_system_api.h"

namespace {

using Lines = std::vector<std::u16string>;

std::u16string number(std::size_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Every finding as "index: text", and the progress seen.
class CollectingSink : public HealthCheckSink {
 public:
  void found(HealthFinding finding) override {
    EXPECT_EQ(finding.index, progress) << "a finding after its command's progress";
    lines.push_back(number(finding.index) + u": " + findingText(finding));
  }
  void progressed(std::size_t checked) override {
    EXPECT_EQ(progress + 1, checked);
    progress = checked;
  }

  Lines lines;
  std::size_t progress = 0;
};

std::vector<CheckedCommand> commandsOf(
    const std::vector<std::pair<std::u16string, std::u16string>>& list) {
  std::vector<CheckedCommand> commands;
  for (const auto& entry : list) {
    commands.push_back(
        CheckedCommand{static_cast<CommandStore::Id>(commands.size()), entry.first, entry.second});
  }
  return commands;
}

Lines check(const std::vector<CheckedCommand>& commands, HealthProbe& probe,
            bool checkRemote = false) {
  CollectingSink sink;
  const std::atomic<bool> cancelled{false};
  HealthCheckOptions options;
  options.checkRemote = checkRemote;
  EXPECT_TRUE(runHealthCheck(commands, options, probe, cancelled, sink));
  EXPECT_EQ(commands.size(), sink.progress);
  return sink.lines;
}

TEST(HealthCheckTest, APreparedTreeShowsWhatIsMissingAndWhatRepeats) {
  test_support::TempDir dir;
  ASSERT_TRUE(tansy::file_system::createDirectory(dir.file(u"tools")));
  ASSERT_TRUE(tansy::file_system::createDirectory(dir.file(u"links")));
  dir.writeFile(u"tools/tool.exe", "MZ");
  dir.writeFile(u"links/ok.lnk", "L");
  dir.writeFile(u"links/broken.lnk", "L");
  dir.writeFile(u"links/bad.lnk", "not a shortcut");
  dir.writeFile(u"links/site.url", "[InternetShortcut]");
  auto reader = std::make_unique<km_test::FakeShortcutReader>();
  km_test::FakeShortcutReader& shortcuts = *reader;
  shortcuts.targets[dir.file(u"links/ok.lnk")] = dir.file(u"tools/tool.exe");
  shortcuts.targets[dir.file(u"links/broken.lnk")] = dir.file(u"tools/gone.exe");
  shortcuts.targets[dir.file(u"links/gone.lnk")] = dir.file(u"tools/tool.exe");
  shortcuts.urls[dir.file(u"links/site.url")] = u"https://example.com/";
  SystemHealthProbe probe(std::move(reader));

  const auto commands = commandsOf({
      {u"tool", dir.file(u"tools/tool.exe")},
      {u"tools", dir.file(u"tools")},
      {u"gone", dir.file(u"tools/gone.exe")},
      {u"nowhere", dir.file(u"nothing/x.exe")},
      {u"ok", dir.file(u"links/ok.lnk")},
      {u"broken", dir.file(u"links/broken.lnk")},
      {u"bad", dir.file(u"links/bad.lnk")},
      {u"gone link", dir.file(u"links/gone.lnk")},
      {u"site", dir.file(u"links/site.url")},
      {u"新規コマンド", u""},
      {u"notepad", u"notepad"},
      {u"web", u"https://example.com/"},
      {u"mail", u"mailto:someone@example.com"},
      {u"share", u"//server/share/x.exe"},
      {u"WEB", u"HTTPS://EXAMPLE.COM"},
      {u"Tool", dir.file(u"tools/tool.exe")},
      {u"tool", dir.file(u"tools")},
  });
  EXPECT_EQ((Lines{
                u"2: 見つかりません",
                u"3: 見つかりません",
                u"5: ショートカットのリンク先が見つかりません（リンク先: " +
                    dir.file(u"tools/gone.exe") + u"）",
                u"6: ショートカットを読み込めません",
                u"7: 見つかりません",
                u"8: 未確認: URLまたはネットワーク上のパスです（リンク先: https://example.com/）",
                u"9: パスが空です",
                u"10: 未確認: フルパスではありません",
                u"11: 未確認: URLまたはネットワーク上のパスです",
                u"12: 未確認: 確認できない種類のアドレスです",
                u"13: 未確認: URLまたはネットワーク上のパスです",
                u"14: 未確認: URLまたはネットワーク上のパスです",
                u"14: 同じキーワードとパスのコマンドが前にあります",
                u"15: 同じキーワードとパスのコマンドが前にあります",
            }),
            check(commands, probe));
  // A shortcut that is not there is not read.
  for (const std::u16string& path : shortcuts.read) EXPECT_NE(dir.file(u"links/gone.lnk"), path);
}

TEST(HealthCheckTest, NothingOnASleepingDriveIsTouched) {
  km_test::FakeHealthProbe probe;
  probe.powered = {{u'c', true}, {u'd', false}};
  probe.present(u"C:/links/to-d.lnk");
  probe.present(u"C:/Windows/notepad.exe");
  probe.reader.targets[u"C:/links/to-d.lnk"] = u"D:\\Apps\\app.exe";
  const auto commands = commandsOf({
      {u"app", u"D:/Apps/app.exe"},
      {u"data", u"d:\\Data\\file.txt"},
      {u"link on d", u"D:/links/x.lnk"},
      {u"link to d", u"C:/links/to-d.lnk"},
      {u"notepad", u"C:/Windows/notepad.exe"},
      {u"root", u"D:/"},
  });
  EXPECT_EQ((Lines{
                u"0: 未確認: ドライブが休止中です",
                u"1: 未確認: ドライブが休止中です",
                u"2: 未確認: ドライブが休止中です",
                u"3: 未確認: ドライブが休止中です（リンク先: D:\\Apps\\app.exe）",
                u"5: 未確認: ドライブが休止中です",
            }),
            check(commands, probe));
  EXPECT_EQ(Lines{}, probe.touchedOn(u'd')) << "a sleeping drive was opened";
  // Each drive asked once, lower-cased, before anything on it.
  EXPECT_EQ((std::vector<char16_t>{u'd', u'c'}), probe.powerAsked);
  EXPECT_EQ((Lines{u"C:/links/to-d.lnk", u"C:/Windows/notepad.exe"}), probe.probed);
}

TEST(HealthCheckTest, ADriveWhoseRootIsMissingIsNotReady) {
  km_test::FakeHealthProbe probe;
  // e: cannot be asked for its power (a card reader): it counts as awake.
  probe.present(u"C:/");
  probe.entries[u"F:/x.exe"] = EntryAnswer{EntryAnswer::State::driveNotReady, 21};
  probe.entries[u"G:/x.exe"] = EntryAnswer{EntryAnswer::State::unknown, 1117};
  const auto commands = commandsOf({
      {u"a", u"E:/a.exe"},
      {u"b", u"e:/b.exe"},
      {u"f", u"F:/x.exe"},
      {u"gone", u"C:/gone.exe"},
      {u"g", u"G:/x.exe"},
  });
  EXPECT_EQ((Lines{
                u"0: ドライブの準備ができていません",
                u"1: ドライブの準備ができていません",
                u"2: ドライブの準備ができていません",
                u"3: 見つかりません",
                u"4: 確認できませんでした（エラー 1117）",
            }),
            check(commands, probe));
  // A drive's root is asked once per run, only after a miss.
  EXPECT_EQ(
      (Lines{u"E:/a.exe", u"E:/", u"e:/b.exe", u"F:/x.exe", u"C:/gone.exe", u"C:/", u"G:/x.exe"}),
      probe.probed);
}

TEST(HealthCheckTest, RemoteTargetsAreAskedOnlyWithTheOption) {
  km_test::FakeHealthProbe probe;
  using Kind = tansy::WebStatus::Kind;
  probe.present(u"//server/share/here.exe");
  probe.entries[u"//gone/share/x.exe"] = EntryAnswer{EntryAnswer::State::unreachable, 53};
  probe.servers[u"https://example.com/"] = tansy::WebStatus{Kind::answered, 200};
  probe.servers[u"https://example.com/old"] = tansy::WebStatus{Kind::answered, 404};
  probe.servers[u"http://example.com/removed"] = tansy::WebStatus{Kind::answered, 410};
  probe.servers[u"https://example.com/login"] = tansy::WebStatus{Kind::answered, 403};
  probe.servers[u"https://nowhere.invalid/"] = tansy::WebStatus{Kind::unreachable, 12007};
  const auto commands = commandsOf({
      {u"here", u"//server/share/here.exe"},
      {u"missing", u"\\\\server\\share\\missing.exe"},
      {u"dead server", u"//gone/share/x.exe"},
      {u"site", u"https://example.com/"},
      {u"old", u"https://example.com/old"},
      {u"removed", u"http://example.com/removed"},
      {u"login", u"https://example.com/login"},
      {u"nowhere", u"https://nowhere.invalid/"},
      {u"not asked", u"https://example.com/unasked"},
  });

  const Lines without = check(commands, probe);
  EXPECT_EQ(commands.size(), without.size());
  for (const std::u16string& line : without)
    EXPECT_NE(std::u16string::npos, line.find(u"未確認: URLまたはネットワーク上のパスです"));
  EXPECT_EQ(Lines{}, probe.probed);
  EXPECT_EQ(Lines{}, probe.webAsked);

  EXPECT_EQ((Lines{
                u"1: 見つかりません",
                u"2: 接続できません",
                u"4: Webページが見つかりません（HTTP 404）",
                u"5: Webページが見つかりません（HTTP 410）",
                u"7: 接続できません（エラー 12007）",
                u"8: 未確認: 確認できない種類のアドレスです",
            }),
            check(commands, probe, true));
  EXPECT_EQ(6u, probe.webAsked.size());
  EXPECT_EQ(3u, probe.probed.size()) << "a network path has no root to ask";
}

TEST(HealthCheckTest, RepeatsAreTheSameKeywordAndPathWhateverTheCaseAndSeparators) {
  km_test::FakeHealthProbe probe;
  for (const char16_t* path : {u"C:/Tools/a.exe", u"C:/Tools/b.exe", u"C:/"}) probe.present(path);
  const auto commands = commandsOf({
      {u"a", u"C:/Tools/a.exe"},
      {u"A", u"c:\\tools\\A.EXE"},
      {u"a", u"C:/Tools/b.exe"},
      {u"ab", u"C:/Tools/a.exe"},
      {u"メモ", u"C:/Tools/a.exe"},
      {u"メモ", u"C:/Tools/a.exe/"},
  });
  probe.present(u"c:/tools/A.EXE");
  probe.present(u"C:/Tools/a.exe/");
  EXPECT_EQ((Lines{u"1: 同じキーワードとパスのコマンドが前にあります",
                   u"5: 同じキーワードとパスのコマンドが前にあります"}),
            check(commands, probe));
}

TEST(HealthCheckTest, CancellingStopsBeforeTheNextCommand) {
  km_test::FakeHealthProbe probe;
  const auto commands = commandsOf({{u"a", u"C:/a.exe"}, {u"b", u"C:/b.exe"}, {u"c", u"C:/c.exe"}});
  probe.present(u"C:/");

  struct CancellingSink : CollectingSink {
    std::atomic<bool> cancelled{false};
    void progressed(std::size_t checked) override {
      CollectingSink::progressed(checked);
      if (checked == 2) cancelled = true;
    }
  } sink;
  EXPECT_FALSE(runHealthCheck(commands, HealthCheckOptions{}, probe, sink.cancelled, sink));
  EXPECT_EQ(2u, sink.progress);
  EXPECT_EQ((Lines{u"0: 見つかりません", u"1: 見つかりません"}), sink.lines);
  EXPECT_EQ((Lines{u"C:/a.exe", u"C:/", u"C:/b.exe"}), probe.probed);

  // Cancelled before it begins: nothing is asked at all.
  km_test::FakeHealthProbe untouched;
  CollectingSink none;
  const std::atomic<bool> already{true};
  EXPECT_FALSE(runHealthCheck(commands, HealthCheckOptions{}, untouched, already, none));
  EXPECT_EQ(0u, none.progress);
  EXPECT_TRUE(untouched.probed.empty());
  EXPECT_TRUE(untouched.powerAsked.empty());
}

TEST(HealthCheckTest, TargetKindsFromTheTextAlone) {
  const struct {
    const char16_t* path;
    TargetKind kind;
  } cases[] = {
      {u"", TargetKind::empty},
      {u"http://example.com/", TargetKind::web},
      {u"HTTPS://example.com/", TargetKind::web},
      {u"https:example.com", TargetKind::web},
      {u"mailto:someone@example.com", TargetKind::otherAddress},
      {u"shell:startup", TargetKind::otherAddress},
      {u"ms-settings:display", TargetKind::otherAddress},
      {u"file:///C:/x.txt", TargetKind::otherAddress},
      {u"\\\\server\\share\\x.exe", TargetKind::network},
      {u"//server/share/x.exe", TargetKind::network},
      {u"\\/server/x", TargetKind::network},
      {u"C:/Tools/x.exe", TargetKind::drive},
      {u"c:\\x.exe", TargetKind::drive},
      {u"C:", TargetKind::drive},
      {u"C:x.exe", TargetKind::drive},
      {u"/usr/bin/x", TargetKind::rooted},
      {u"\\Tools\\x.exe", TargetKind::rooted},
      {u"notepad", TargetKind::name},
      {u"notepad.exe -x", TargetKind::name},
      {u"%windir%\\notepad.exe", TargetKind::name},
      {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", TargetKind::name},
      {u"メモ:帳", TargetKind::name},
      {u"1a:b", TargetKind::name},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(classifyTarget(c.path)))
        << testing::PrintToString(std::u16string(c.path));
  }
}

TEST(HealthCheckTest, TheFileSystemsErrorsMeanTheseStates) {
  using State = EntryAnswer::State;
  const struct {
    std::uint32_t code;
    State state;
  } cases[] = {
      {2, State::missing},        {3, State::missing},        {123, State::missing},
      {21, State::driveNotReady}, {15, State::driveNotReady}, {53, State::unreachable},
      {67, State::unreachable},   {5, State::present},        {32, State::present},
      {1117, State::unknown},
  };
  for (const auto& c : cases) {
    const EntryAnswer answer = SystemHealthProbe::answerForError(c.code);
    EXPECT_EQ(static_cast<int>(c.state), static_cast<int>(answer.state)) << "code " << c.code;
    EXPECT_EQ(c.code, answer.error);
  }
}

TEST(HealthCheckTest, TheSnapshotHoldsEveryCommandWithItsId) {
  CommandStore store;
  store.append(Command{u"a", u"C:/a.exe", u"-x", u"c"});
  const CommandStore::Ref b = store.append(Command{u"b", u"", u"", u""});
  const std::vector<CheckedCommand> snapshot = snapshotOf(store);
  ASSERT_EQ(2u, snapshot.size());
  EXPECT_EQ(u"a", snapshot[0].keyword);
  EXPECT_EQ(u"C:/a.exe", snapshot[0].path);
  EXPECT_EQ(store.idOf(b), snapshot[1].id);
  EXPECT_NE(snapshot[0].id, snapshot[1].id);
}

}  // namespace
