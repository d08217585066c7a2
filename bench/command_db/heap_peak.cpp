/*
 * Replaces the global operator new and delete so that each block remembers its requested size and
 * a delete takes off exactly what its new added; reset and peakSinceReset work on that running
 * total and its highest value.
 */
#include "bench/command_db/heap_peak.h"

#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front, 16 bytes to keep the alignment.
std::size_t held = 0;
std::size_t peak = 0;
std::size_t base = 0;

void* allocate(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  held += n;
  if (held > peak) peak = held;
  return static_cast<char*>(p) + 16;
}

void release(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - 16;
  held -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace heap_peak {

void reset() {
  // With both at held the difference starts at zero, and it cannot fall below that, since peak
  // only rises until the next reset.
  peak = held;
  base = held;
}

std::size_t peakSinceReset() { return peak - base; }

}  // namespace heap_peak
