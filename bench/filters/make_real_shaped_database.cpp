// Writes the real-shaped command list of the benchmarks
// (bench/support/real_shaped_database.h) as a database file ver 1.0, for
// the benchmarks that run the programs themselves (scripts/bench-converter).
// Usage: make_real_shaped_database COMMANDS USAGES OUTPUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "bench/support/real_shaped_database.h"
#include "filters/binary_format.h"
#include "utility/stream/memory_stream.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_real_shaped_database COMMANDS USAGES OUTPUT\n");
    return 2;
  }
  tansy::MemoryOutputStream out;
  writeBinaryDatabase(realShapedDatabase(std::atoi(argv[1]), std::atoi(argv[2])), out);
  std::ofstream file(argv[3], std::ios::binary);
  file.write(out.bytes().data(), static_cast<std::streamsize>(out.bytes().size()));
  return file ? 0 : 1;
}
