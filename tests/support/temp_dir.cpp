#include "tests/support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "utility/text/utf8.h"

namespace fs = std::filesystem;

namespace test_support {

namespace {

fs::path toFsPath(const std::u16string& path) { return fs::path(path); }

std::u16string fromFsPath(const fs::path& path) {
  std::u16string text = path.generic_u16string();
  return text;
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0;; ++attempt) {
    fs::path candidate = fs::temp_directory_path() /
                         ("ruvo-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = fromFsPath(fs::absolute(candidate));
      while (!path_.empty() && path_.back() == u'/') path_.pop_back();
      return;
    }
    if (attempt > 100) throw std::runtime_error("cannot create a temporary folder");
  }
}

TempDir::~TempDir() {
  std::error_code error;
  fs::remove_all(toFsPath(path_), error);
}

std::u16string TempDir::file(const std::u16string& name) const { return path_ + u"/" + name; }

std::u16string TempDir::writeFile(const std::u16string& name, const std::string& bytes) const {
  std::u16string path = file(name);
  std::ofstream out(toFsPath(path), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + toUtf8(path));
  return path;
}

std::string TempDir::readFile(const std::u16string& path) {
  std::ifstream in(toFsPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + toUtf8(path));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string toUtf8(const std::u16string& text) { return tansy::utf16ToUtf8(text); }

}  // namespace test_support
