// Tabular.dll needs nothing that Lintel.dll does not: both link their
// runtimes statically and import only from the system's own libraries, so
// that dropping the file into "DB_Filters" is all it takes to install it.
// The import tables are read from the files' bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace {

std::uint32_t le(const std::string& file, std::size_t at, int bytes) {
  if (at + bytes > file.size()) throw std::runtime_error("offset outside the file");
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(file[at + i]);
  return value;
}

// The names of the libraries a PE file imports from, lower-cased.
std::set<std::string> importedLibraries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t pe = le(file, 0x3C, 4);
  if (file.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
    throw std::runtime_error("not a PE file: " + path);
  const std::size_t sections = le(file, pe + 6, 2);
  const std::size_t optional = pe + 24;
  const std::size_t optionalSize = le(file, pe + 20, 2);
  const bool pe32plus = le(file, optional, 2) == 0x20B;
  const std::uint32_t importRva = le(file, optional + (pe32plus ? 112 : 96) + 8, 4);

  // A virtual address as a file offset, through the section that holds it.
  auto offsetOf = [&](std::uint32_t rva) -> std::size_t {
    for (std::size_t s = 0; s < sections; ++s) {
      const std::size_t header = optional + optionalSize + 40 * s;
      const std::uint32_t address = le(file, header + 12, 4);
      const std::uint32_t size = std::max(le(file, header + 8, 4), le(file, header + 16, 4));
      if (rva >= address && rva < address + size) return le(file, header + 20, 4) + (rva - address);
    }
    throw std::runtime_error("address outside every section");
  };

  std::set<std::string> names;
  for (std::size_t descriptor = offsetOf(importRva);; descriptor += 20) {
    const std::uint32_t nameRva = le(file, descriptor + 12, 4);
    if (nameRva == 0) break;
    std::string name = file.c_str() + offsetOf(nameRva);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    names.insert(name);
  }
  return names;
}

}  // namespace

TEST(TabularLibraryFile, ImportsOnlyWhatLintelImports) {
  const std::set<std::string> tabular = importedLibraries(TABULAR_PATH);
  EXPECT_EQ(tabular, (std::set<std::string>{"kernel32.dll", "msvcrt.dll"}));
  EXPECT_EQ(tabular, importedLibraries(LINTEL_PATH));
}
