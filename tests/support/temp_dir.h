// A fresh folder for one test, removed with everything in it afterwards.
#ifndef TESTS_SUPPORT_TEMP_DIR_H
#define TESTS_SUPPORT_TEMP_DIR_H

#include <string>

namespace test_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path with "/" separators, as the system keeps paths.
  const std::u16string& path() const { return path_; }
  // path() + "/" + name.
  std::u16string file(const std::u16string& name) const;

  // Writes bytes to path() + "/" + name and returns that path.
  std::u16string writeFile(const std::u16string& name, const std::string& bytes) const;
  // The whole content of a file, or throws std::runtime_error.
  static std::string readFile(const std::u16string& path);

 private:
  std::u16string path_;
};

// UTF-16 to UTF-8, for messages and for std::filesystem on Linux.
std::string toUtf8(const std::u16string& text);

}  // namespace test_support

#endif
