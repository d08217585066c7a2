// Whole-process figures of the real Ruvo.exe on a database of 100 000
// commands: the time from the process start to its window being shown, and
// the time from one change of the edit text to the list being filled and
// drawn (icons included), over a fixed list of typed texts. Prints medians; run by
// scripts/bench-launcher under Wine.
//   bench_ruvo_startup [starts] [rounds] [noLoadIcon_SuspendDisk: 0 or 1]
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
#include "tests/launcher/ruvo_process.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"

namespace {

using bench_timing::median;
using bench_timing::nowMs;
using bench_timing::percentile;

constexpr std::uint32_t kCommands = 100000;

std::u16string u16(const std::wstring& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.c_str()));
}
std::u16string libraryPath(const std::wstring& path) { return tansy::normalizePath(u16(path)); }

// Keywords of syllables and digits, so that every typed text below finds
// prefix and fuzzy matches; paths of every kind the rows show icons for.
void writeDatabase(const std::wstring& path) {
  static const char16_t* const syllables[] = {u"ka",  u"shi", u"no",  u"te",  u"pa",  u"ro",
                                              u"mi",  u"su",  u"win", u"cal", u"reg", u"sys",
                                              u"net", u"do",  u"ex",  u"ta"};
  static const char16_t* const targets[] = {
      u"C:/windows/notepad.exe",      u"C:/windows/regedit.exe",    u"C:/windows/system32/",
      u"C:/windows/system32/cmd.exe", u"C:/users/Public/doc%u.txt", u"https://example.com/%u",
      u"C:/tools/tool%u.exe",         u"C:/windows/win.ini"};
  FilterDatabase db;
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (std::uint32_t i = 0; i < kCommands; ++i) {
    std::u16string keyword;
    const std::uint32_t parts = 1 + next() % 3;
    for (std::uint32_t p = 0; p < parts; ++p) {
      keyword += syllables[next() % 16];
      if (next() % 3 == 0) keyword += u'-';
    }
    keyword += std::u16string(u"0123456789").substr(next() % 10, 1);
    std::u16string target = targets[next() % 8];
    const std::size_t hole = target.find(u"%u");
    if (hole != std::u16string::npos) {
      const std::wstring number = std::to_wstring(i);
      target.replace(hole, 2, u16(number));
    }
    db.commands.push_back({keyword, target, u"", i % 4 == 0 ? u"コメント " + keyword : u""});
  }
  tansy::FileOutputStream out(libraryPath(path), tansy::file_disposition::createAlways, 0);
  writeCommandList(db, out);
}

// Each entry is typed as a user types it, one more character per change.
const std::vector<std::wstring> kTypedWords = {L"notepad", L"sys",   L"kashi", L"calc", L"winreg",
                                               L"xq",      L"tenet", L"do-ex", L"mi5",  L"ropa"};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int starts = argc > 1 ? _wtoi(argv[1]) : 7;
  const int rounds = argc > 2 ? _wtoi(argv[2]) : 3;
  const bool skipSleeping = argc > 3 && _wtoi(argv[3]) != 0;

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring install =
      std::wstring(temp) + L"ruvo-bench-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring user = install + L"\\UserData\\" + e2e::userName();
  CreateDirectoryW(install.c_str(), nullptr);
  CreateDirectoryW((install + L"\\UserData").c_str(), nullptr);
  CreateDirectoryW(user.c_str(), nullptr);
  const std::wstring exe = install + L"\\Ruvo.exe";
  if (!CopyFileW(reinterpret_cast<const wchar_t*>(tansy::backslashPath(RUVO_EXE).c_str()),
                 exe.c_str(), FALSE)) {
    std::fprintf(stderr, "cannot copy Ruvo.exe\n");
    return 1;
  }
  try {
    writeDatabase(user + L"\\DB.ruvo_bin_10");
    AppSetting setting;
    setting.hotkeyId = KeyStroke{};
    setting.hotkeyId.modCtrl = true;
    setting.hotkeyId.modAlt = true;
    setting.hotkeyId.keyCode = VK_F12;
    setting.windowPosition = {100, 100, 500, 130};
    setting.noLoadIcon_SuspendDisk = skipSleeping;
    saveSettingsFile(libraryPath(user + L"\\Ruvo_Setting.xml"), setting);
  } catch (...) {
    std::fprintf(stderr, "cannot write the user data\n");
    return 1;
  }

  std::vector<double> toWindow;
  std::vector<double> perChange;
  std::vector<double> toExit;
  for (int run = 0; run < starts; ++run) {
    e2e::RuvoProcess ruvo;
    const double start = nowMs();
    if (!ruvo.start(exe, install)) return 1;
    bool shown = false;
    while (!shown && nowMs() - start < 30000) {
      if (ruvo.window() != nullptr || ruvo.waitForWindow(0)) shown = ruvo.visible();
      if (!shown) Sleep(1);
    }
    if (!shown) {
      std::fprintf(stderr, "no window\n");
      return 1;
    }
    toWindow.push_back(nowMs() - start);
    if (run == 0) {
      for (int round = 0; round < rounds; ++round) {
        for (const std::wstring& word : kTypedWords) {
          for (std::size_t length = 1; length <= word.size(); ++length) {
            const double before = nowMs();
            ruvo.type(word.substr(0, length));
            // Until the rows are on the screen: their icons are put in
            // place when they are drawn.
            UpdateWindow(ruvo.list());
            perChange.push_back(nowMs() - before);
          }
          ruvo.type(L"");
        }
      }
      ruvo.type(L"no");
      std::printf("rows for \"no\": %zu\n", ruvo.rows().size());
    }
    const double exitStart = nowMs();
    if (!ruvo.exit(60000)) return 1;
    toExit.push_back(nowMs() - exitStart);
  }

  std::printf("commands: %u, starts: %d, changes: %zu, noLoadIcon_SuspendDisk %s\n", kCommands,
              starts, perChange.size(), skipSleeping ? "on" : "off");
  std::printf("start to window shown: median %.1f ms (min %.1f, max %.1f)\n", median(toWindow),
              *std::min_element(toWindow.begin(), toWindow.end()),
              *std::max_element(toWindow.begin(), toWindow.end()));
  if (perChange.empty()) perChange.push_back(0);
  std::printf("edit change to list filled: median %.2f ms, 90th percentile %.2f ms, max %.2f ms\n",
              median(perChange), percentile(perChange, 0.9),
              *std::max_element(perChange.begin(), perChange.end()));
  std::printf("exit command to process end (saves 100 000 commands): median %.1f ms\n",
              median(toExit));

  DeleteFileW((user + L"\\DB.ruvo_bin_10").c_str());
  DeleteFileW((user + L"\\DB.ruvo_bin_10.bak").c_str());
  DeleteFileW((user + L"\\Ruvo_Setting.xml").c_str());
  RemoveDirectoryW(user.c_str());
  RemoveDirectoryW((install + L"\\UserData").c_str());
  DeleteFileW(exe.c_str());
  RemoveDirectoryW(install.c_str());
  return 0;
}
