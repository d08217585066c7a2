#include "launcher/private_folder.h"

#include <windows.h>
#include <sddl.h>

#include <memory>

#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"
#include "winui/text.h"

namespace {

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// The text form of the process user's SID, for the access list below.
std::u16string currentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    throw tansy::WinApiError(u"ユーザー情報の取得に失敗しました。");
  }
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[size > 0 ? size : 1]);
  const BOOL got = GetTokenInformation(token, TokenUser, buffer.get(), size, &size);
  const DWORD error = GetLastError();
  CloseHandle(token);
  if (!got) throw tansy::WinApiError(u"ユーザー情報の取得に失敗しました。", error);
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &text)) {
    throw tansy::WinApiError(u"ユーザー情報の取得に失敗しました。");
  }
  std::unique_ptr<wchar_t, LocalFreer> owned(text);
  return winui::fromWide(text);
}

}  // namespace

void createPrivateFolder(const std::u16string& path) {
  if (tansy::PathEntry(path).isDirectory()) return;
  const std::u16string parent = tansy::directoryPart(path);
  if (!parent.empty()) tansy::PathEntry(parent).createDirectories();

  // Protected (P): nothing is inherited from the program's folder. Full
  // access for the user, SYSTEM and the Administrators, passed on to the
  // files and folders inside (OICI).
  const std::u16string sid = currentUserSid();
  const std::u16string sddl = u"D:P(A;OICI;FA;;;" + sid + u")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(winui::wide(sddl), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    throw tansy::WinApiError(u"ディレクトリの作成に失敗しました。");
  }
  std::unique_ptr<void, LocalFreer> owned(descriptor);
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof(attributes);
  attributes.lpSecurityDescriptor = descriptor;
  attributes.bInheritHandle = FALSE;
  const std::u16string native = tansy::backslashPath(path);
  if (!CreateDirectoryW(winui::wide(native), &attributes) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    throw tansy::WinApiError(u"ディレクトリの作成に失敗しました。");
  }
}
