// Explorer mode of the real Ruvo.exe, measured from outside: a folder of
// 5 000 entries, reached by typing "\" after the keyword of a command that
// points at it. Prints the medians of the time from typing "\" to the first
// rows, and to the complete listing (every row the limit lets the list
// show), for a cold search (a new root) and a warm one (the cache of a
// return to it). Run by scripts/bench-launcher under Wine.
//   bench_ruvo_explorer [rounds] [hold seconds]
// With a hold, the window stays in explorer mode that long before the
// program ends, so that a screenshot can be taken.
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

using bench_timing::nowMs;
using bench_timing::median;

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
  static const wchar_t* const stems[] = {L"report", L"写真", L"invoice", L"notes", L"draft",
                                         L"setup", L"会議資料", L"backup"};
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

void removeFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? _wtoi(argv[1]) : 7;
  const int hold = argc > 2 ? _wtoi(argv[2]) : 0;

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring install =
      std::wstring(temp) + L"ruvo-bench-explorer-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring user = install + L"\\UserData\\" + e2e::userName();
  const std::wstring folder = install + L"\\big";
  CreateDirectoryW(install.c_str(), nullptr);
  CreateDirectoryW((install + L"\\UserData").c_str(), nullptr);
  CreateDirectoryW(user.c_str(), nullptr);
  makeFolder(folder);
  const std::wstring exe = install + L"\\Ruvo.exe";
  if (!CopyFileW(reinterpret_cast<const wchar_t*>(tansy::backslashPath(RUVO_EXE).c_str()), exe.c_str(),
                 FALSE)) {
    std::fprintf(stderr, "cannot copy Ruvo.exe\n");
    return 1;
  }
  try {
    FilterDatabase db;
    db.commands.push_back({u"big", libraryPath(folder), u"", u""});
    db.commands.push_back({u"bigger", u"C:/windows", u"", u""});
    tansy::FileOutputStream out(libraryPath(user + L"\\DB.ruvo_bin_10"),
                                tansy::file_disposition::createAlways, 0);
    writeCommandList(db, out);
    AppSetting setting;
    setting.hotkeyId = KeyStroke{};
    setting.hotkeyId.modCtrl = true;
    setting.hotkeyId.modAlt = true;
    setting.hotkeyId.keyCode = VK_F12;
    setting.maxResult = kRowLimit;
    setting.windowPosition = {100, 60, 600, 90};
    saveSettingsFile(libraryPath(user + L"\\Ruvo_Setting.xml"), setting);
  } catch (...) {
    std::fprintf(stderr, "cannot write the user data\n");
    return 1;
  }

  e2e::RuvoProcess ruvo;
  if (!ruvo.start(exe, install) || !ruvo.waitForWindow(30000)) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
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
  DeleteFileW((user + L"\\DB.ruvo_bin_10").c_str());
  DeleteFileW((user + L"\\Ruvo_Setting.xml").c_str());
  RemoveDirectoryW(user.c_str());
  RemoveDirectoryW((install + L"\\UserData").c_str());
  removeFolder(folder);
  DeleteFileW(exe.c_str());
  RemoveDirectoryW(install.c_str());
  return 0;
}
