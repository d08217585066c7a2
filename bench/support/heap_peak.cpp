#include "bench/support/heap_peak.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front, 16 bytes to keep the alignment.
std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};
std::size_t baseBytes = 0;

void* allocate(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const std::size_t now = heldBytes += n;
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {}
  return static_cast<char*>(p) + 16;
}

void release(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - 16;
  heldBytes -= *reinterpret_cast<std::size_t*>(block);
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
  baseBytes = heldBytes.load();
  peakBytes = baseBytes;
}

std::size_t peakSinceReset() { return peakBytes.load() - baseBytes; }

std::size_t held() { return heldBytes.load(); }

}  // namespace heap_peak
