// The web status through WinHTTP against a server on the loopback address
// that this test runs, and against a port where nothing listens. No test
// leaves the machine.
#include "utility/system/web_status.h"

// Winsock's headers before windows.h, which would bring the old ones.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tansy {
namespace {

// Answers each connection once, by the request line: "/gone" 404, "/moved"
// a redirect to "/gone", "/nohead" 405 for HEAD and 200 for GET, anything
// else 200. Every answer closes the connection.
class LoopbackServer {
 public:
  LoopbackServer() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    int size = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    listen(listener_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    closesocket(listener_);
    thread_.join();
    if (started_) WSACleanup();
  }

  std::u16string url(const std::string& path) const {
    const std::string text = "http://127.0.0.1:" + std::to_string(port_) + path;
    return std::u16string(text.begin(), text.end());
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    for (;;) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      const std::string line = request.substr(0, request.find("\r\n"));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(line);
      }
      std::string status = "200 OK";
      std::string extra;
      if (line.find(" /gone ") != std::string::npos) status = "404 Not Found";
      if (line.find(" /moved ") != std::string::npos) {
        status = "301 Moved Permanently";
        extra = "Location: /gone\r\n";
      }
      if (line.rfind("HEAD /nohead ", 0) == 0) status = "405 Method Not Allowed";
      const std::string answer =
          "HTTP/1.1 " + status + "\r\n" + extra + "Content-Length: 0\r\nConnection: close\r\n\r\n";
      send(client, answer.data(), static_cast<int>(answer.size()), 0);
      shutdown(client, SD_SEND);
      closesocket(client);
    }
  }

  bool started_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

bool proxyConfigured() {
  for (const wchar_t* name : {L"http_proxy", L"HTTP_PROXY", L"https_proxy", L"HTTPS_PROXY"}) {
    if (GetEnvironmentVariableW(name, nullptr, 0) > 0) return true;
  }
  return false;
}

TEST(WebStatusWin32Test, TheServersAnswerAfterRedirectsWithAGetWhereHeadIsRefused) {
  if (proxyConfigured())
    GTEST_SKIP() << "a proxy is configured: the loopback server would not be asked";
  LoopbackServer server;
  const struct {
    const char* path;
    std::uint32_t code;
  } cases[] = {
      {"/", 200}, {"/gone", 404}, {"/moved", 404}, {"/nohead", 200}, {"/page?query=1", 200}};
  for (const auto& c : cases) {
    const WebStatus status = askWebStatus(server.url(c.path), 5000);
    EXPECT_EQ(WebStatus::Kind::answered, status.kind) << c.path;
    EXPECT_EQ(c.code, status.code) << c.path;
  }
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(7u, requests.size());
  EXPECT_EQ("HEAD / HTTP/1.1", requests[0]);
  EXPECT_EQ("HEAD /nohead HTTP/1.1", requests[4]);
  EXPECT_EQ("GET /nohead HTTP/1.1", requests[5]);
  EXPECT_EQ("HEAD /page?query=1 HTTP/1.1", requests[6]);
}

TEST(WebStatusWin32Test, APortWhereNothingListensIsUnreachable) {
  if (proxyConfigured()) GTEST_SKIP() << "a proxy is configured";
  // A port that was free a moment ago.
  WSADATA data;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  int size = sizeof(address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  closesocket(probe);
  WSACleanup();
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  const WebStatus status = askWebStatus(std::u16string(url.begin(), url.end()), 5000);
  EXPECT_EQ(WebStatus::Kind::unreachable, status.kind);
  EXPECT_NE(0u, status.code);
}

}  // namespace
}  // namespace tansy
