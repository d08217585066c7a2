// A shell shortcut (.lnk file) through the shell link object. Windows build
// only. The calling thread must have initialised COM.
#ifndef TANSY_UTILITY_SHELL_SHELL_LINK_H
#define TANSY_UTILITY_SHELL_SHELL_LINK_H

#include <string>
#include <string_view>

struct IShellLinkW;
struct IPersistFile;

namespace tansy {

class ShellLink {
 public:
  // The getters' buffers in code units, the terminating NUL included: a text
  // that comes back with one unit less may have been cut.
  static constexpr int kPathUnits = 260;
  static constexpr int kTextUnits = 1024;

  // An empty shortcut. Failure to create the object throws
  // tansy::WinApiError with an empty detail and the HRESULT as its code.
  ShellLink();
  ~ShellLink();
  ShellLink(const ShellLink&) = delete;
  ShellLink& operator=(const ShellLink&) = delete;

  // Failure throws tansy::Exception "ショートカットファイルの読み込みに失敗しました。".
  void load(std::u16string_view path);
  // Failure throws tansy::Exception "ショートカットファイルの書き込みに失敗しました。".
  void save(std::u16string_view path);

  // The getters answer the empty string when the shortcut has no such text.
  std::u16string targetPath() const;
  void setTargetPath(std::u16string_view text);
  std::u16string arguments() const;
  void setArguments(std::u16string_view text);
  std::u16string description() const;
  void setDescription(std::u16string_view text);
  std::u16string workingDirectory() const;
  void setWorkingDirectory(std::u16string_view text);
  // An SW_ value.
  int showCommand() const;
  void setShowCommand(int value);

 private:
  IShellLinkW* link_ = nullptr;
  IPersistFile* file_ = nullptr;
};

}  // namespace tansy

#endif
