// Helpers shared by the command database tests: a clock the test sets, a
// checker of the database invariants, and a builder of raw file bytes.
#ifndef TESTS_COMMAND_DB_DB_TEST_SUPPORT_H
#define TESTS_COMMAND_DB_DB_TEST_SUPPORT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "command_db/command_database.h"

namespace db_test {

// A clock whose time the test moves by hand.
struct ManualClock {
  std::shared_ptr<tansy::TimeStamp> now = std::make_shared<tansy::TimeStamp>(1000);
  CommandDatabase::Clock clock() const {
    auto time = now;
    return [time] { return *time; };
  }
};

// Every invariant of the database, as gtest failures.
void expectInvariants(const CommandDatabase& db);

// The index of the only command with this keyword (a test failure if none).
std::uint32_t indexOf(const CommandDatabase& db, std::u16string_view keyword);

// Little-endian file bytes written by hand.
class FileBytes {
 public:
  FileBytes& u32(std::uint32_t v);
  FileBytes& units(std::u16string_view s);  // the code units, no terminator
  FileBytes& pool(std::initializer_list<std::u16string_view> strings);  // each + NUL
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// u"text" printed for gtest messages.
std::string escapedAscii(std::u16string_view s);

// The bytes of a small valid database: two commands with history.
std::string sampleFile();

}  // namespace db_test

#endif
