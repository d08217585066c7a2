#include "utility/stream/file_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "utility/exception.h"

namespace tansy {
namespace {

using test_support::TempDir;

constexpr std::uint32_t readWrite = file_share::read | file_share::write;

void expectOpenFailure(void (*open)(const std::u16string&), const std::u16string& path) {
  try {
    open(path);
    FAIL() << "opened " << test_support::toUtf8(path);
  } catch (const WinApiError&) {
    FAIL() << "the code must not be part of the message";
  } catch (const Exception& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Other);
    EXPECT_EQ(e.message(), u"ストリームが開けませんでした。");
  }
}

TEST(FileStreamTest, OpenFailuresSayTheStreamDidNotOpen) {
  TempDir dir;
  dir.writeFile(u"exists", "x");
  expectOpenFailure([](const std::u16string& p) { FileInputStream in(p, readWrite); },
                    dir.file(u"missing"));
  expectOpenFailure([](const std::u16string& p) { FileInputStream in(p, readWrite); }, dir.path());
  expectOpenFailure(
      [](const std::u16string& p) { FileOutputStream out(p, file_disposition::createNew, 0); },
      dir.file(u"exists"));
  expectOpenFailure(
      [](const std::u16string& p) { FileOutputStream out(p, file_disposition::openExisting, 0); },
      dir.file(u"missing"));
  expectOpenFailure(
      [](const std::u16string& p) {
        FileOutputStream out(p, file_disposition::truncateExisting, 0);
      },
      dir.file(u"missing"));
  expectOpenFailure(
      [](const std::u16string& p) { FileOutputStream out(p, file_disposition::createAlways, 0); },
      dir.file(u"no folder/file"));
}

TEST(FileStreamTest, WrittenBytesReadBack) {
  TempDir dir;
  const std::u16string path = dir.file(u"データ.bin");
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 31 % 256);
  {
    FileOutputStream out(path, file_disposition::createAlways, 0);
    out.write(bytes.data(), 5);
    out.write(bytes.data() + 5, bytes.size() - 5);
    out.flush();
  }
  EXPECT_EQ(TempDir::readFile(path), bytes);

  FileInputStream in(path, readWrite);
  std::string back(bytes.size() + 10, '\0');
  EXPECT_EQ(in.read(&back[0], 100), 100u);
  EXPECT_FALSE(in.isEnd());
  EXPECT_EQ(in.read(&back[100], back.size() - 100), bytes.size() - 100);
  EXPECT_TRUE(in.isEnd());
  back.resize(bytes.size());
  EXPECT_EQ(back, bytes);
}

TEST(FileStreamTest, DispositionsAppendCreateOrTruncate) {
  const struct {
    std::uint32_t disposition;
    bool exists;
    const char* result;
  } cases[] = {
      {file_disposition::openExisting, true, "oldnew"},
      {file_disposition::openAlways, true, "oldnew"},
      {file_disposition::openAlways, false, "new"},
      {file_disposition::createAlways, true, "new"},
      {file_disposition::createAlways, false, "new"},
      {file_disposition::createNew, false, "new"},
      {file_disposition::truncateExisting, true, "new"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::u16string path = dir.file(u"f");
    if (c.exists) dir.writeFile(u"f", "old");
    {
      FileOutputStream out(path, c.disposition, 0);
      out.write("new", 3);
    }
    EXPECT_EQ(TempDir::readFile(path), c.result) << c.disposition << " " << c.exists;
  }
}

TEST(FileStreamTest, SkipSeeksAndMayPassTheEnd) {
  TempDir dir;
  const std::u16string path = dir.writeFile(u"f", "0123456789");
  FileInputStream in(path, file_share::read);
  in.skip(3);
  char c;
  ASSERT_EQ(in.read(&c, 1), 1u);
  EXPECT_EQ(c, '3');
  in.skip(100);
  EXPECT_FALSE(in.isEnd());  // a seek does not look at the end
  EXPECT_EQ(in.read(&c, 1), 0u);
  EXPECT_TRUE(in.isEnd());

  FileInputStream again(path, file_share::read);
  again.skipExact(4);
  char rest[6];
  again.readExact(rest, 6);
  EXPECT_EQ(std::string(rest, 6), "456789");
}

}  // namespace
}  // namespace tansy

namespace tansy {
namespace {

TEST(FileStreamTest, DiskFileKnowsWhatRemains) {
  test_support::TempDir dir;
  const std::u16string path = dir.writeFile(u"ten", "0123456789");
  FileInputStream in(path, file_share::read | file_share::write);
  EXPECT_EQ(in.available(), 10u);
  char buffer[4];
  in.readExact(buffer, 4);
  EXPECT_EQ(in.available(), 6u);
  in.skip(100);  // past the end: nothing remains, and no end flag
  EXPECT_EQ(in.available(), 0u);
  EXPECT_FALSE(in.isEnd());
}

}  // namespace
}  // namespace tansy
