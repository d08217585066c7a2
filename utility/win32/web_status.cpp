#include "utility/system/web_status.h"

#include <windows.h>
#include <winhttp.h>

#include "utility/win32/wide_text.h"

namespace tansy {
namespace {

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_ != nullptr) WinHttpCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

WebStatus unreachable() { return WebStatus{WebStatus::Kind::unreachable, GetLastError()}; }

WebStatus ask(HINTERNET connection, const wchar_t* verb, const std::wstring& object, bool secure) {
  InternetHandle request(WinHttpOpenRequest(connection, verb, object.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            secure ? WINHTTP_FLAG_SECURE : 0));
  if (request.get() == nullptr) return unreachable();
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return unreachable();
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return unreachable();
  }
  // Closing the request without reading the body ends the exchange.
  return WebStatus{WebStatus::Kind::answered, status};
}

}  // namespace

WebStatus askWebStatus(const std::u16string& url, std::uint32_t timeoutMs) {
  // Lengths of -1 with null buffers: the parts are returned as pointers into
  // the address itself.
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(win32::wide(url), 0, 0, &parts)) return WebStatus{};
  if ((parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) ||
      parts.lpszHostName == nullptr || parts.dwHostNameLength == 0) {
    return WebStatus{};
  }
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring object;
  if (parts.lpszUrlPath != nullptr) object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo != nullptr) object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (object.empty()) object = L"/";

  InternetHandle session(WinHttpOpen(L"Ruvo", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (session.get() == nullptr) return unreachable();
  const int timeout = static_cast<int>(timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFFu : timeoutMs);
  WinHttpSetTimeouts(session.get(), timeout, timeout, timeout, timeout);
  InternetHandle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (connection.get() == nullptr) return unreachable();
  const WebStatus head = ask(connection.get(), L"HEAD", object, secure);
  // 405 Method Not Allowed, 501 Not Implemented: some servers answer only
  // GET; the status line is all that is read of that answer too.
  if (head.kind == WebStatus::Kind::answered && (head.code == 405 || head.code == 501)) {
    return ask(connection.get(), L"GET", object, secure);
  }
  return head;
}

}  // namespace tansy
