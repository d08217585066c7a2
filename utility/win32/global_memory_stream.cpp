#include "utility/shell/global_memory_stream.h"

#include <windows.h>

#include <cstring>
#include <limits>

#include "utility/exception.h"

namespace tansy {
namespace {

constexpr std::size_t growthSlack = 1024;

}  // namespace

GlobalMemoryStream::GlobalMemoryStream() { allocate(); }

GlobalMemoryStream::~GlobalMemoryStream() {
  if (!block_) return;
  GlobalUnlock(block_);
  GlobalFree(block_);
}

void GlobalMemoryStream::allocate() {
  // Zero-filled, so that whoever reads the whole block past the bytes
  // written finds NULs, not old heap contents.
  block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, growthSlack);
  if (!block_) throwBadAllocation();
  data_ = static_cast<unsigned char*>(GlobalLock(block_));
  if (!data_) {
    GlobalFree(block_);
    block_ = nullptr;
    throwBadAllocation();
  }
  capacity_ = growthSlack;
  size_ = 0;
}

void GlobalMemoryStream::write(const void* buffer, std::size_t n) {
  if (n == 0) return;
  if (n > capacity_ - size_) {
    if (n > std::numeric_limits<std::size_t>::max() - size_ - growthSlack) throwBadAllocation();
    const std::size_t needed = size_ + n;
    // At least the slack, and geometric, so that many small writes stay
    // linear.
    const std::size_t wanted = needed + (needed / 2 > growthSlack ? needed / 2 : growthSlack);
    GlobalUnlock(block_);
    data_ = nullptr;
    HGLOBAL grown = GlobalReAlloc(block_, wanted, GMEM_MOVEABLE | GMEM_ZEROINIT);
    // On failure the old block is still valid and owned by us.
    if (grown) block_ = grown;
    data_ = static_cast<unsigned char*>(GlobalLock(block_));
    if (!grown || !data_) throwBadAllocation();
    capacity_ = wanted;
  }
  std::memcpy(data_ + size_, buffer, n);
  size_ += n;
}

void GlobalMemoryStream::flush() {}

void* GlobalMemoryStream::release() {
  HGLOBAL block = block_;
  GlobalUnlock(block);
  block_ = nullptr;
  data_ = nullptr;
  try {
    allocate();
  } catch (...) {
    GlobalFree(block);
    throw;
  }
  return block;
}

}  // namespace tansy
