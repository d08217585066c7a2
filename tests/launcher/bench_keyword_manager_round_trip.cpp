// Figures of the editing round trip with the real programs on a database of
// 100 000 commands (and 100 000 usages): from the launcher's
// "キーワードの編集(&K)..." to the keyword manager's list filled, and from the
// keyword manager's close request (one keyword edited) to the launcher's
// list showing the edit. Prints medians; run by scripts/bench-keyword-manager
// under Wine.
//   bench_keyword_manager_round_trip [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/timing.h"
#include "command_db/command_list.h"
#include "command_db/command_list_writer.h"
#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings/settings_writer.h"
#include "tests/launcher/keyword_manager_remote.h"
#include "tests/launcher/ruvo_process.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"
#include "launcher/resources/resource.h"
#include "keyword_manager/resources/resource.h"

namespace {

using bench_timing::median;
using bench_timing::nowMs;

constexpr std::uint32_t kCommands = 100000;
constexpr DWORD kDeadlineMs = 60000;
constexpr WORD kKeywordEdit = ID_KEYWORD_EDIT;
constexpr int kKeywordField = IDC_KEYWORD_EDIT;

std::u16string u16(const std::wstring& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.c_str()));
}
std::wstring native(const std::u16string& path) {
  const std::u16string backslashed = tansy::backslashPath(path);
  return std::wstring(reinterpret_cast<const wchar_t*>(backslashed.c_str()));
}

// Keywords "cmd00000" to "cmd99999" with paths of some 40 units, a third
// with arguments and comments, and one usage per command.
void writeDatabase(const std::wstring& path) {
  FilterDatabase db;
  db.commands.reserve(kCommands);
  for (std::uint32_t i = 0; i < kCommands; ++i) {
    wchar_t keyword[16];
    std::swprintf(keyword, 16, L"cmd%05u", i);
    const std::u16string number = u16(std::to_wstring(i));
    db.commands.push_back({u16(keyword), u"C:/Program Files/Tools " + number + u"/bin/tool.exe",
                           i % 3 == 0 ? u"-n " + number : u"",
                           i % 3 == 1 ? u"コメント " + number : u""});
    db.history.push_back({u16(keyword).substr(0, 5), i, 1000000000u + i});
  }
  tansy::FileOutputStream out(tansy::normalizePath(u16(path)),
                              tansy::file_disposition::createAlways, 0);
  writeCommandList(db, out);
}

bool waitUntilTrue(const std::function<bool()>& done) { return e2e::waitUntil(done, kDeadlineMs); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? _wtoi(argv[1]) : 5;

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring install =
      std::wstring(temp) + L"ruvo-round-trip-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring user = install + L"\\UserData\\" + e2e::userName();
  CreateDirectoryW(install.c_str(), nullptr);
  CreateDirectoryW((install + L"\\UserData").c_str(), nullptr);
  CreateDirectoryW(user.c_str(), nullptr);
  CreateDirectoryW((install + L"\\DB_Filters").c_str(), nullptr);
  if (!CopyFileW(native(RUVO_EXE).c_str(), (install + L"\\Ruvo.exe").c_str(), FALSE) ||
      !CopyFileW(native(KM_EXE).c_str(), (install + L"\\RuvoKeyEdit.exe").c_str(), FALSE) ||
      !CopyFileW(native(LINTEL_DLL).c_str(), (install + L"\\DB_Filters\\Lintel.dll").c_str(),
                 FALSE)) {
    std::fprintf(stderr, "cannot install the programs\n");
    return 1;
  }
  try {
    writeDatabase(user + L"\\DB.ruvo_bin_10");
    AppSetting setting;
    setting.showTaskIcon = false;
    setting.hotkeyId = KeyStroke{};
    setting.hotkeyId.modCtrl = true;
    setting.hotkeyId.modAlt = true;
    setting.hotkeyId.keyCode = VK_F8;
    setting.windowPosition = {100, 100, 500, 130};
    saveSettingsFile(tansy::normalizePath(u16(user + L"\\Ruvo_Setting.xml")), setting);
  } catch (...) {
    std::fprintf(stderr, "cannot write the user data\n");
    return 1;
  }

  e2e::RuvoProcess ruvo;
  if (!ruvo.start(install + L"\\Ruvo.exe", install) || !ruvo.waitForWindow(kDeadlineMs) ||
      !waitUntilTrue([&] { return ruvo.visible(); })) {
    std::fprintf(stderr, "no launcher window\n");
    return 1;
  }

  std::vector<double> toManagerList;
  std::vector<double> toLauncherList;
  std::vector<double> toManagerExit;
  for (int round = 0; round < rounds; ++round) {
    // The edited keyword of this round, typed into the launcher beforehand
    // so that its list shows the edit once the database is reloaded.
    const std::wstring edited = L"round" + std::to_wstring(round);
    ruvo.type(edited);

    const double handOff = nowMs();
    ruvo.command(kKeywordEdit);
    e2e::KeywordManagerRemote manager;
    if (!waitUntilTrue(
            [&] { return manager.find(ruvo.id()) && manager.rowCount() == int{kCommands}; })) {
      std::fprintf(stderr, "the keyword manager did not show the database\n");
      return 1;
    }
    toManagerList.push_back(nowMs() - handOff);

    manager.selectFirstRow();
    if (!waitUntilTrue([&] {
          return manager.selectedRow() == 0 && !manager.editText(kKeywordField).empty();
        })) {
      std::fprintf(stderr, "no row to edit\n");
      return 1;
    }
    manager.setEditText(kKeywordField, edited);

    const double closing = nowMs();
    manager.close();
    manager.waitForExit(kDeadlineMs);
    toManagerExit.push_back(nowMs() - closing);
    if (!waitUntilTrue([&] {
          if (!ruvo.visible()) return false;
          const std::vector<std::wstring> rows = ruvo.rows();
          return !rows.empty() && rows[0] == edited;
        })) {
      std::fprintf(stderr, "the launcher did not list the edit\n");
      return 1;
    }
    toLauncherList.push_back(nowMs() - closing);
  }
  ruvo.exit(kDeadlineMs);

  std::printf("commands: %u (usages: %u), rounds: %d\n", kCommands, kCommands, rounds);
  std::printf(
      "menu command to the keyword manager's filled list: median %.1f ms (min %.1f, max %.1f)\n",
      median(toManagerList), *std::min_element(toManagerList.begin(), toManagerList.end()),
      *std::max_element(toManagerList.begin(), toManagerList.end()));
  std::printf(
      "close request to the launcher's reloaded list: median %.1f ms (min %.1f, max %.1f)\n",
      median(toLauncherList), *std::min_element(toLauncherList.begin(), toLauncherList.end()),
      *std::max_element(toLauncherList.begin(), toLauncherList.end()));

  std::printf("  of which the keyword manager's save and end: median %.1f ms\n",
              median(toManagerExit));

  for (const wchar_t* name : {L"\\DB.ruvo_bin_10", L"\\DB.ruvo_bin_10.bak", L"\\Ruvo_Setting.xml",
                              L"\\RuvoCmdEdit_Setting.xml"}) {
    DeleteFileW((user + name).c_str());
  }
  RemoveDirectoryW(user.c_str());
  RemoveDirectoryW((install + L"\\UserData").c_str());
  DeleteFileW((install + L"\\DB_Filters\\Lintel.dll").c_str());
  RemoveDirectoryW((install + L"\\DB_Filters").c_str());
  DeleteFileW((install + L"\\Ruvo.exe").c_str());
  DeleteFileW((install + L"\\RuvoKeyEdit.exe").c_str());
  RemoveDirectoryW(install.c_str());
  return 0;
}
