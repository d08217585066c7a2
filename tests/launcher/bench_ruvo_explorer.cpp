// Explorer mode of the real Ruvo.exe, measured from outside: a folder of
// 5 000 entries, reached by typing "\" after the keyword of a command that
// points at it. Prints the medians of the time from typing "\" to the first
// rows, and to the complete listing (every row the limit lets the list
// show), for a cold search (a new root) and a warm one (the cache of a
// return to it). Run by scripts/bench-launcher under Wine.
//   bench_ruvo_explorer [rounds] [hold seconds]
// With a hold, the window stays in explorer mode that long before the
// program ends, so that a screenshot can be taken.
//   bench_ruvo_explorer deep [rounds] [budget in KB ...]
// The deep search instead: a root of 3 000 folders, each with a subfolder,
// and a filter that only one file two levels down matches, so that the path
// search finds nothing and the deep search reads every folder. For each
// memory budget (a launcher start with that setting each) the median time
// from typing the filter to the first row, cold (the root listed, nothing
// below it read).
#include <windows.h>
#include <commctrl.h>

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

constexpr int kEntries = 5000;
constexpr std::uint32_t kRowLimit = 1000;

std::u16string u16(const std::wstring& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.c_str()));
}
std::u16string libraryPath(const std::wstring& path) { return tansy::normalizePath(u16(path)); }

std::size_t rowCount(HWND list) {
  const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// Files of a few kinds and some folders, named as people name them.
void makeFolder(const std::wstring& folder) {
  static const wchar_t* const stems[] = {L"report", L"写真",  L"invoice",  L"notes",
                                         L"draft",  L"setup", L"会議資料", L"backup"};
  static const wchar_t* const extensions[] = {L".txt", L".jpg", L".pdf", L".docx", L".xlsx"};
  CreateDirectoryW(folder.c_str(), nullptr);
  for (int i = 0; i < kEntries; ++i) {
    const std::wstring name = std::wstring(stems[i % 8]) + L"_" + std::to_wstring(i);
    if (i % 25 == 0) {
      CreateDirectoryW((folder + L"\\" + name).c_str(), nullptr);
      continue;
    }
    HANDLE file = CreateFileW((folder + L"\\" + name + extensions[i % 5]).c_str(), GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
}

void touch(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

constexpr int kDeepFolders = 3000;
const wchar_t* const kDeepFilter = L"1234intarg";

// kDeepFolders folders "Folder number N" with "inner\leaf.txt", "notes.txt"
// and "data.bin"; only "Folder number 1234\inner" holds "target.txt".
void makeDeepFolder(const std::wstring& folder) {
  CreateDirectoryW(folder.c_str(), nullptr);
  for (int i = 0; i < kDeepFolders; ++i) {
    const std::wstring path = folder + L"\\Folder number " + std::to_wstring(i);
    CreateDirectoryW(path.c_str(), nullptr);
    CreateDirectoryW((path + L"\\inner").c_str(), nullptr);
    touch(path + L"\\notes.txt");
    touch(path + L"\\data.bin");
    touch(path + L"\\inner\\" + (i == 1234 ? L"target.txt" : L"leaf.txt"));
  }
}

void removeFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeFolder(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

// The user data of one launcher start: two commands and the settings.
bool writeUserData(const std::wstring& user, const std::vector<Command>& commands,
                   std::uint32_t rowLimit, std::uint32_t budget) {
  try {
    FilterDatabase db;
    db.commands = commands;
    tansy::FileOutputStream out(libraryPath(user + L"\\DB.ruvo_bin_10"),
                                tansy::file_disposition::createAlways, 0);
    writeCommandList(db, out);
    AppSetting setting;
    setting.hotkeyId = KeyStroke{};
    setting.hotkeyId.modCtrl = true;
    setting.hotkeyId.modAlt = true;
    setting.hotkeyId.keyCode = VK_F12;
    setting.maxResult = rowLimit;
    setting.windowPosition = {100, 60, 600, 90};
    if (budget != 0) setting.explorerMode_MaxMemory = budget;
    saveSettingsFile(libraryPath(user + L"\\Ruvo_Setting.xml"), setting);
    return true;
  } catch (...) {
    std::fprintf(stderr, "cannot write the user data\n");
    return false;
  }
}

// The first row of the deep search, per budget, each budget a launcher
// start of its own.
int deepFigures(const std::wstring& install, const std::wstring& user, const std::wstring& exe,
                int rounds, const std::vector<std::uint32_t>& budgets) {
  const std::wstring folder = install + L"\\deep";
  const std::wstring other = install + L"\\UserData";
  double start = nowMs();
  makeDeepFolder(folder);
  std::printf(
      "deep search: %d folders with a subfolder each, filter \"%ls\", %d rounds (tree "
      "written in %.0f ms)\n",
      kDeepFolders, kDeepFilter, rounds, nowMs() - start);
  std::fflush(stdout);
  int status = 0;
  for (const std::uint32_t budget : budgets) {
    if (!writeUserData(
            user,
            {{u"deep", libraryPath(folder), u"", u""}, {u"other", libraryPath(other), u"", u""}},
            AppSetting().maxResult, budget)) {
      status = 1;
      break;
    }
    e2e::RuvoProcess ruvo;
    if (!ruvo.start(exe, install) || !ruvo.waitForWindow(30000)) {
      std::fprintf(stderr, "no window\n");
      status = 1;
      break;
    }
    // The window is shown once its initialisation (the limits included)
    // is done; a text sent before that would meet a search without limits.
    e2e::waitUntil([&] { return ruvo.visible(); }, 30000);
    // Two ways to give the filter: all at once, and key by key at a
    // typist's pace, each key a search of its own (the deep search starts
    // at "1234i", which no folder name at the root matches).
    for (const int keyGapMs : {0, 150}) {
      std::vector<double> first;
      int missed = 0;
      for (int round = 0; round < rounds; ++round) {
        // Another root first: the cache of the deep root goes.
        ruvo.type(L"");
        ruvo.type(L"other");
        ruvo.type(L"other\\");
        e2e::waitUntil([&] { return rowCount(ruvo.list()) > 0; }, 30000);
        ruvo.type(L"");
        ruvo.type(L"deep");
        ruvo.type(L"deep\\");
        e2e::waitUntil([&] { return rowCount(ruvo.list()) > 0; }, 30000);
        std::wstring text = L"deep\\";
        const std::wstring filter = kDeepFilter;
        for (std::size_t key = 0; keyGapMs > 0 && key + 1 < filter.size(); ++key) {
          text += filter[key];
          ruvo.type(text);
          Sleep(keyGapMs);
        }
        start = nowMs();
        ruvo.type(L"deep\\" + filter);
        double took = 0;
        while (nowMs() - start < 60000) {
          if (rowCount(ruvo.list()) == 1 &&
              ruvo.rows().front().find(L"target") != std::wstring::npos) {
            UpdateWindow(ruvo.list());
            took = nowMs() - start;
            break;
          }
          Sleep(1);
        }
        if (took == 0) ++missed;
        first.push_back(took == 0 ? 60000 : took);
      }
      std::sort(first.begin(), first.end());
      std::printf(
          "budget %4u KB, %s: last key to first row median %7.1f ms (min %7.1f, max %7.1f)%s\n",
          budget >> 10, keyGapMs ? "typed 150 ms a key" : "filter at once    ", median(first),
          first.front(), first.back(), missed ? " (some rounds found nothing within 60 s)" : "");
      std::fflush(stdout);
    }
    ruvo.exit(60000);
  }
  removeFolder(folder);
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool deep = argc > 1 && std::wstring(argv[1]) == L"deep";
  const int argBase = deep ? 2 : 1;
  const int rounds = argc > argBase ? _wtoi(argv[argBase]) : (deep ? 5 : 7);
  const int hold = !deep && argc > 2 ? _wtoi(argv[2]) : 0;

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring install =
      std::wstring(temp) + L"ruvo-bench-explorer-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring user = install + L"\\UserData\\" + e2e::userName();
  const std::wstring folder = install + L"\\big";
  CreateDirectoryW(install.c_str(), nullptr);
  CreateDirectoryW((install + L"\\UserData").c_str(), nullptr);
  CreateDirectoryW(user.c_str(), nullptr);
  const std::wstring exe = install + L"\\Ruvo.exe";
  if (!CopyFileW(reinterpret_cast<const wchar_t*>(tansy::backslashPath(RUVO_EXE).c_str()),
                 exe.c_str(), FALSE)) {
    std::fprintf(stderr, "cannot copy Ruvo.exe\n");
    return 1;
  }
  const auto cleanUp = [&] {
    DeleteFileW((user + L"\\DB.ruvo_bin_10").c_str());
    DeleteFileW((user + L"\\Ruvo_Setting.xml").c_str());
    RemoveDirectoryW(user.c_str());
    RemoveDirectoryW((install + L"\\UserData").c_str());
    DeleteFileW(exe.c_str());
    RemoveDirectoryW(install.c_str());
  };
  if (deep) {
    std::vector<std::uint32_t> budgets;
    for (int i = argBase + 1; i < argc; ++i)
      budgets.push_back(static_cast<std::uint32_t>(_wtoi(argv[i])) << 10);
    if (budgets.empty())
      budgets = {64 << 10, 112 << 10, 160 << 10, 224 << 10, 512 << 10, 2048 << 10};
    const int status = deepFigures(install, user, exe, rounds, budgets);
    cleanUp();
    return status;
  }
  makeFolder(folder);
  if (!writeUserData(
          user, {{u"big", libraryPath(folder), u"", u""}, {u"bigger", u"C:/windows", u"", u""}},
          kRowLimit, 0)) {
    return 1;
  }

  e2e::RuvoProcess ruvo;
  if (!ruvo.start(exe, install) || !ruvo.waitForWindow(30000)) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  e2e::waitUntil([&] { return ruvo.visible(); }, 30000);
  std::vector<double> firstCold, completeCold, firstWarm, completeWarm;
  for (int round = 0; round < rounds; ++round) {
    for (int warm = 0; warm < 2; ++warm) {
      // Another root in between makes the next entry a cold one.
      if (!warm) {
        ruvo.type(L"bigger");
        ruvo.type(L"bigger\\");
        e2e::waitUntil([&] { return rowCount(ruvo.list()) > 0; }, 30000);
      }
      ruvo.type(L"");
      ruvo.type(L"big");
      const double start = nowMs();
      ruvo.type(L"big\\");
      double first = 0;
      while (nowMs() - start < 60000) {
        const std::size_t rows = rowCount(ruvo.list());
        if (rows > 0 && first == 0) {
          UpdateWindow(ruvo.list());  // drawn, icons included
          first = nowMs() - start;
        }
        if (rows >= kRowLimit) {
          UpdateWindow(ruvo.list());
          break;
        }
        Sleep(0);
      }
      const double complete = nowMs() - start;
      (warm ? firstWarm : firstCold).push_back(first);
      (warm ? completeWarm : completeCold).push_back(complete);
    }
  }
  std::printf("folder of %d entries, row limit %u, %d rounds\n", kEntries, kRowLimit, rounds);
  std::printf("cold: \"\\\" to first rows median %.1f ms, to %u rows median %.1f ms\n",
              median(firstCold), kRowLimit, median(completeCold));
  std::printf("warm: \"\\\" to first rows median %.1f ms, to %u rows median %.1f ms\n",
              median(firstWarm), kRowLimit, median(completeWarm));
  if (hold > 0) {
    ruvo.type(L"");
    ruvo.type(L"big");
    ruvo.type(L"big\\");
    ruvo.type(L"big\\re");
    std::printf("holding for a screenshot\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(hold) * 1000);
  }
  ruvo.exit(60000);
  removeFolder(folder);
  cleanUp();
  return 0;
}
