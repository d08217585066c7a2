#include "utility/shell/shell_link.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdint>
#include <string>

#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/win32/wide_text.h"

namespace tansy {

using win32::wide;
namespace {

static_assert(ShellLink::kPathUnits == MAX_PATH, "paths come in MAX_PATH units");

// The getters fill a zeroed buffer and ignore the result: a text the link
// lacks comes back empty.
template <int N, typename Getter>
std::u16string fetch(Getter getter) {
  // N counts the NUL, so at most N - 1 units of text come back.
  wchar_t buffer[N] = {};
  getter(buffer, N);
  // A getter that filled the buffer to its last unit would otherwise send the string constructor
  // reading past the end.
  buffer[N - 1] = L'\0';
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

}  // namespace

ShellLink::ShellLink() {
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link_));
  if (FAILED(result)) throw WinApiError(u"", static_cast<std::uint32_t>(result));
  result = link_->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_));
  if (FAILED(result)) {
    link_->Release();
    throw WinApiError(u"", static_cast<std::uint32_t>(result));
  }
}

ShellLink::~ShellLink() {
  // CoCreateInstance and QueryInterface each added a reference, so each pointer needs its own
  // Release.
  file_->Release();
  link_->Release();
}

void ShellLink::load(std::u16string_view path) {
  if (FAILED(file_->Load(wide(backslashPath(path)), 0))) {
    throw Exception(u"ショートカットファイルの読み込みに失敗しました。");
  }
}

void ShellLink::save(std::u16string_view path) {
  // TRUE makes the saved path the object's current file.
  if (FAILED(file_->Save(wide(backslashPath(path)), TRUE))) {
    throw Exception(u"ショートカットファイルの書き込みに失敗しました。");
  }
}

std::u16string ShellLink::targetPath() const {
  return fetch<ShellLink::kPathUnits>([&](wchar_t* b, int n) { link_->GetPath(b, n, nullptr, 0); });
}

void ShellLink::setTargetPath(std::u16string_view text) {
  // A view need not end in a NUL, which the shell relies on. The temporary copy supplies one and
  // lives until the call returns; the other text setters do the same.
  link_->SetPath(wide(std::u16string(text)));
}

std::u16string ShellLink::arguments() const {
  return fetch<ShellLink::kTextUnits>([&](wchar_t* b, int n) { link_->GetArguments(b, n); });
}

void ShellLink::setArguments(std::u16string_view text) {
  link_->SetArguments(wide(std::u16string(text)));
}

std::u16string ShellLink::description() const {
  return fetch<ShellLink::kTextUnits>([&](wchar_t* b, int n) { link_->GetDescription(b, n); });
}

void ShellLink::setDescription(std::u16string_view text) {
  link_->SetDescription(wide(std::u16string(text)));
}

std::u16string ShellLink::workingDirectory() const {
  return fetch<ShellLink::kPathUnits>([&](wchar_t* b, int n) { link_->GetWorkingDirectory(b, n); });
}

void ShellLink::setWorkingDirectory(std::u16string_view text) {
  link_->SetWorkingDirectory(wide(std::u16string(text)));
}

int ShellLink::showCommand() const {
  int value = 0;
  link_->GetShowCmd(&value);
  return value;
}

void ShellLink::setShowCommand(int value) { link_->SetShowCmd(value); }

}  // namespace tansy
