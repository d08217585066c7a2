// Figures of the keyword manager's window on a database of 100 000 commands
// with 100 000 usages, in-process under Wine with the filter library:
// opening a ver 1.0 file (as the open command reads it, and by detection as
// a drop does) and an XML ver 0.2 file until the list is filled and painted;
// saving as ver 1.0 and as XML; sorting each column and scrolling the list
// page by page, with the longest single step. Prints medians; run by
// scripts/bench-keyword-manager.
//   bench_keyword_manager <Lintel.dll> [rounds]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sample_database.h"
#include "bench/support/timing.h"
#include "command_db/command_list.h"
#include "command_db/command_list_writer.h"
#include "keyword_manager/manager_window.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"
#include "winui/text.h"

namespace {

using bench_timing::median;
using bench_timing::nowMs;

constexpr int kCommands = 100000;
constexpr int kUsages = 100000;

// Handles what is queued (the paints above all) until nothing is left.
void drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

struct Figures {
  std::vector<double> openNative, openDetected, openXml, saveNative, saveXml, scrollStep;
  std::vector<double> sort[4];
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_keyword_manager <Lintel.dll> [rounds]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);

  test_support::TempDir dir;
  const std::u16string filters = dir.file(u"DB_Filters");
  CreateDirectoryW(winui::wide(filters), nullptr);
  CopyFileW(argv[1], winui::wide(tansy::backslashPath(filters + u"/Lintel.dll")), FALSE);

  tansy::MemoryOutputStream native;
  writeCommandList(sampleDatabase(kCommands, kUsages), native);
  const std::u16string nativePath = dir.writeFile(u"DB.ruvo_bin_10", native.bytes());

  winui::MessageLoop loop;
  SettingsStore settings;
  ManagerWindow window(loop, GetModuleHandleW(nullptr), filters, settings);
  if (!window.create()) return 1;
  window.show(SW_SHOWNORMAL, u"");
  SetWindowPos(window.hwnd(), nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
  drain();
  ManagerDocument& document = window.document();
  const db_filter::Manager& manager = window.filters();
  const db_filter::DataType* xml = nullptr;
  for (const db_filter::DataType* t : manager.saveList()) {
    if (t->type_name == u"Ruvo ver 0.2 XMLファイル") xml = t;
  }
  if (xml == nullptr) return 1;
  const std::u16string xmlPath = dir.file(u"exported.xml");
  const std::u16string savedPath = dir.file(u"saved.ruvo_bin_10");
  HWND list = window.view().list();

  // Until the list is filled and painted.
  const auto timed = [&](const auto& step) {
    const double start = nowMs();
    step();
    UpdateWindow(list);
    drain();
    return nowMs() - start;
  };

  Figures f;
  // The XML file the opens below read.
  document.loadStrict(nativePath, manager.native());
  document.saveToFile(xmlPath, *xml);
  for (int round = 0; round < rounds; ++round) {
    f.openNative.push_back(timed([&] { document.loadStrict(nativePath, manager.native()); }));
    f.openDetected.push_back(timed([&] { document.loadWithDetection(nativePath, nullptr); }));
    f.openXml.push_back(timed([&] { document.loadStrict(xmlPath, *xml); }));
    f.saveNative.push_back(timed([&] { document.saveToFile(savedPath, manager.native()); }));
    f.saveXml.push_back(timed([&] { document.saveToFile(xmlPath, *xml); }));
    for (int column = 0; column < 4; ++column) {
      // Each column twice: descending after ascending.
      f.sort[column].push_back(timed([&] { window.view().editor().sortBy(column); }));
      f.sort[column].push_back(timed([&] { window.view().editor().sortBy(column); }));
    }
    ListView_EnsureVisible(list, 0, FALSE);
    for (int page = 0; page < 50; ++page) {
      f.scrollStep.push_back(timed([&] { SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0); }));
    }
    f.scrollStep.push_back(timed([&] { SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0); }));
    f.scrollStep.push_back(timed([&] { SendMessageW(list, WM_VSCROLL, SB_TOP, 0); }));
  }
  if (document.database().size() != static_cast<std::size_t>(kCommands) ||
      ListView_GetItemCount(list) != kCommands) {
    std::fprintf(stderr, "the list does not hold the database: %u commands, %d rows, status %ls\n",
                 static_cast<unsigned>(document.database().size()), ListView_GetItemCount(list),
                 winui::wide(window.bars().status()));
    return 1;
  }

  const auto report = [](const char* what, const std::vector<double>& values, const char* goal) {
    std::printf("%-38s median %8.1f ms   max %8.1f ms   %s\n", what, median(values),
                *std::max_element(values.begin(), values.end()), goal);
  };
  std::printf("keyword manager, %d commands, %d usages, %d rounds (native file %.1f MB)\n",
              kCommands, kUsages, rounds, static_cast<double>(native.bytes().size()) / 1e6);
  report("open ver 1.0 (open command) to list", f.openNative, "goal <= 1000 ms");
  report("open ver 1.0 by detection to list", f.openDetected, "");
  report("open XML ver 0.2 to list", f.openXml, "");
  report("save as ver 1.0", f.saveNative, "goal <= 1000 ms");
  report("save as XML ver 0.2", f.saveXml, "");
  const char* const columns[4] = {"keyword", "path", "args", "comment"};
  for (int column = 0; column < 4; ++column) {
    const std::string what = std::string("sort by ") + columns[column] + " (and repaint)";
    report(what.c_str(), f.sort[column], "goal: no step over 100 ms");
  }
  report("scroll one step (and repaint)", f.scrollStep, "goal: no step over 100 ms");

  window.destroy();
  return 0;
}
