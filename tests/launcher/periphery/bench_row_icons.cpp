// What the row icons cost one fill of the result list (10 rows), with
// noLoadIcon_SuspendDisk off and on: cold (every path new, so the shell is
// asked and, with the setting, the drive's power state once per fill) and
// warm (every path kept from an earlier fill). Prints medians over many
// fills. Not a test: run by hand under Wine.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

#include "launcher/periphery/row_icons.h"

namespace {

double now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int wmain() {
  OleInitialize(nullptr);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"ruvo_bench_icons";
  CreateDirectoryW(folder.c_str(), nullptr);
  const wchar_t* extensions[] = {L".txt", L".exe", L".bmp", L".doc", L".html",
                                 L".lnk", L".zip", L".ini", L".bat", L".png"};
  std::vector<std::u16string> paths;
  for (int i = 0; i < 10; ++i) {
    const std::wstring path = folder + L"\\row" + std::to_wstring(i) + extensions[i];
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    paths.emplace_back(path.begin(), path.end());
  }

  constexpr int kFills = 200;
  for (const bool skipSleeping : {false, true}) {
    RowIconCache icons;
    std::vector<double> cold, warm;
    for (int fill = 0; fill < kFills; ++fill) {
      icons.forget();
      double start = now();
      icons.beginFill(skipSleeping);
      for (const std::u16string& path : paths) icons.iconFor(path);
      cold.push_back(now() - start);
      start = now();
      icons.beginFill(skipSleeping);
      for (const std::u16string& path : paths) icons.iconFor(path);
      warm.push_back(now() - start);
    }
    std::printf(
        "noLoadIcon_SuspendDisk %-5s  cold fill %.3f ms  warm fill %.4f ms  (median of %d)\n",
        skipSleeping ? "on" : "off", median(cold), median(warm), kFills);
  }
  // The setting's own price: one power question per drive and fill.
  SystemDrivePowerProbe probe;
  std::vector<double> asked;
  for (int i = 0; i < kFills; ++i) {
    const double start = now();
    probe.drivePowered(static_cast<char16_t>(towlower(folder[0])));
    asked.push_back(now() - start);
  }
  std::printf("one drive power question %.4f ms  (median of %d)\n", median(asked), kFills);
  for (const std::u16string& path : paths)
    DeleteFileW(reinterpret_cast<const wchar_t*>(path.c_str()));
  RemoveDirectoryW(folder.c_str());
  OleUninitialize();
  return 0;
}
