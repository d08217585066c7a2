#include "keyword_manager/thread_shortcut_reader.h"

#include <windows.h>

#include <objbase.h>

#include "utility/shell/internet_shortcut.h"

ThreadShortcutReader::ThreadShortcutReader() {
  // S_FALSE (the thread had entered an apartment already) needs its own
  // CoUninitialize too; a thread in the other kind of apartment keeps it.
  entered_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  try {
    reader_ = std::make_unique<ShellShortcutReader>();
  } catch (const tansy::WinApiError& e) {
    failure_ = e;
  }
}

ThreadShortcutReader::~ThreadShortcutReader() {
  // The link object goes before the apartment it lives in.
  reader_.reset();
  if (entered_) CoUninitialize();
}

ShortcutLink ThreadShortcutReader::readLink(const std::u16string& path) {
  if (!reader_) throw *failure_;
  return reader_->readLink(path);
}

std::u16string ThreadShortcutReader::readUrl(const std::u16string& path) {
  return tansy::readInternetShortcutUrl(path);
}
