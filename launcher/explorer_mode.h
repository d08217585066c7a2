// Explorer mode's state in the launcher window: whether it is on, the typed
// prefix that stands for the root folder, the folder search, and the wait
// for the search's answers in the message loop's idle phase. The window
// asks it what to show; it never touches the window itself.
//
// Called on the user-interface thread only.
#ifndef RUVO_LAUNCHER_EXPLORER_MODE_H
#define RUVO_LAUNCHER_EXPLORER_MODE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/core/explorer/explorer_search.h"
#include "launcher/core/result_row.h"
#include "winui/idle_waiter.h"
#include "winui/message_loop.h"

class ExplorerMode {
 public:
  // fill runs on the loop's thread each time the search announces answers
  // while the mode is on. source: the folders to read (the file system
  // when null; tests hand in their own).
  ExplorerMode(winui::MessageLoop& loop, std::function<void()> fill,
               std::shared_ptr<FolderSource> source = nullptr);
  ~ExplorerMode();
  ExplorerMode(const ExplorerMode&) = delete;
  ExplorerMode& operator=(const ExplorerMode&) = delete;

  bool active() const { return active_; }
  const std::u16string& prefix() const { return prefix_; }
  const std::u16string& root() const { return search_.root(); }

  // Enters explorer mode at the folder path names ("\" or "/"), with
  // prefix as the typed text that stands for it; false, with nothing
  // changed, when path names no folder (a drive that is not ready counts as
  // none).
  bool enter(const std::u16string& path, const std::u16string& prefix);
  // Back to command-launcher mode. The search keeps its cache for a later
  // return to the same folder.
  void leave();

  // The edit text changed (or is to be applied again): the part after the
  // prefix becomes the filter.
  void filter(const std::u16string& editText);
  // Reads the folders anew (the cache and the results go).
  void reload();
  // The settings' limits: rows, depth, memory in bytes.
  void applyLimits(std::uint32_t maxResult, std::int32_t depth, std::uint32_t memoryBytes);

  // Advances the search (never waits) and gives the rows to show: at most
  // the result limit, item data = the result's index, the relative path as
  // text, no tooltips.
  std::vector<ResultRow> rows();
  // The path of result i, "/" separators; empty when there is none.
  std::u16string resultPath(std::size_t i) const;
  // What the folder operations open with no row selected: the root, "/",
  // and the edit text after the prefix.
  std::u16string typedPath(const std::u16string& editText) const;
  // The caption in explorer mode: the root with "\" separators.
  std::u16string caption() const;

  // Ends the worker (at most two seconds); the search answers nothing
  // after it.
  void stop();

 private:
  void startWaiting();

  ExplorerSearch search_;
  winui::IdleWaiter waiter_;
  bool active_ = false;
  std::u16string prefix_;
  std::uint32_t resultLimit_ = 0;
};

#endif
