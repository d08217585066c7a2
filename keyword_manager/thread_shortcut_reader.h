// The shell's shortcut reader for a thread of its own (the health check's
// worker): it enters a COM apartment for that thread when it is made and
// leaves it when it goes, so it is made, used and destroyed on that one
// thread.
#ifndef RUVO_KEYWORD_MANAGER_THREAD_SHORTCUT_READER_H
#define RUVO_KEYWORD_MANAGER_THREAD_SHORTCUT_READER_H

#include <memory>
#include <optional>
#include <string>

#include "keyword_manager/core/shortcut_expansion.h"
#include "keyword_manager/shell_shortcut_reader.h"
#include "utility/exception.h"

class ThreadShortcutReader : public ShortcutReader {
 public:
  // Never throws for COM: when the shell's link object cannot be made, each
  // ".lnk" read throws that failure instead, and ".url" files are read all
  // the same.
  ThreadShortcutReader();
  ~ThreadShortcutReader() override;
  ThreadShortcutReader(const ThreadShortcutReader&) = delete;
  ThreadShortcutReader& operator=(const ThreadShortcutReader&) = delete;

  ShortcutLink readLink(const std::u16string& path) override;
  std::u16string readUrl(const std::u16string& path) override;

 private:
  bool entered_ = false;
  std::unique_ptr<ShellShortcutReader> reader_;
  std::optional<tansy::WinApiError> failure_;
};

#endif
