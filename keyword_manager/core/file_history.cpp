#include "keyword_manager/core/file_history.h"

#include <algorithm>

bool FileHistory::samePath(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool separators = (a[i] == u'/' || a[i] == u'\\') && (b[i] == u'/' || b[i] == u'\\');
    if (a[i] != b[i] && !separators) return false;
  }
  return true;
}

void FileHistory::add(FileHistoryItem item) {
  const auto same = std::find_if(items.begin(), items.end(), [&item](const FileHistoryItem& old) {
    return samePath(old.path, item.path);
  });
  if (same != items.end()) items.erase(same);
  if (!items.empty() && items.size() >= maxHistoryCount) items.erase(items.begin());
  items.push_back(std::move(item));
}

std::size_t FileHistory::menuCount() const {
  return std::min<std::size_t>({items.size(), maxMenuCount, kMenuLimit});
}

const FileHistoryItem* FileHistory::menuItem(std::size_t i) const {
  if (i >= menuCount()) return nullptr;
  return &items[items.size() - 1 - i];
}

std::vector<RecentFileEntry> FileHistory::menuEntries() const {
  std::vector<RecentFileEntry> entries;
  const std::size_t n = menuCount();
  entries.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    entries.push_back(RecentFileEntry{menuItem(i)->path + mnemonicSuffix(i),
                                      kFirstCommand + static_cast<std::uint32_t>(i)});
  }
  return entries;
}

std::u16string FileHistory::mnemonicSuffix(std::size_t i) {
  char16_t c = 0;
  if (i <= 9) {
    c = static_cast<char16_t>(u'0' + i);
  } else if (i == 10) {
    c = u'0';
  } else if (i <= 36) {
    c = static_cast<char16_t>(54 + i);
  } else {
    return std::u16string();
  }
  return std::u16string(u"(&") + c + u")";
}
