#include "command_db/search_index.h"

#include <algorithm>

SearchIndex::SearchIndex(const std::vector<CommandRecord>& commands, const StringPool& pool)
    : commands_(commands), pool_(pool) {}

void SearchIndex::start() {
  if (started_) return;
  started_ = true;
  count_ = static_cast<std::uint32_t>(commands_.size());
  pieceCount_ = (count_ + kPieceCommands - 1) / kPieceCommands;
  signatures_.resize(count_);
  pieces_.resize(pieceCount_);
  ready_ = std::make_unique<std::atomic<bool>[]>(pieceCount_);
  for (std::uint32_t p = 0; p < pieceCount_; ++p) ready_[p].store(false, std::memory_order_relaxed);
  if (pieceCount_ == 0) complete_.store(true, std::memory_order_release);
}

bool SearchIndex::claim(std::uint32_t& piece) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (cancelled_) return false;
  if (!retry_.empty()) {
    piece = retry_.back();
    retry_.pop_back();
  } else if (next_ < pieceCount_) {
    piece = next_++;
  } else {
    return false;
  }
  ++building_;
  return true;
}

bool SearchIndex::buildPiece() {
  std::uint32_t piece;
  if (!claim(piece)) return false;
  try {
    build(piece);
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      retry_.push_back(piece);
      --building_;
    }
    settled_.notify_all();
    throw;
  }
  ready(piece);
  return true;
}

// Only a keyword with a unit outside ASCII can fold differently, and the
// signature tells which do.
void SearchIndex::build(std::uint32_t piece) {
  const std::uint32_t begin = piece * kPieceCommands;
  const std::uint32_t end = std::min(count_, begin + kPieceCommands);
  FoldedKeywords& folded = pieces_[piece];
  folded.clear();
  for (std::uint32_t i = begin; i < end; ++i) {
    const char16_t* const lower = pool_.pointer(commands_[i].lowerKeyword);
    const KeywordSignature signature = pooledKeywordGroups(lower);
    signatures_.set(i, signature);
    if ((signature.groups & KeywordSignature::kNonAsciiGroups) != 0) folded.add(i, lower);
  }
}

void SearchIndex::ready(std::uint32_t piece) {
  ready_[piece].store(true, std::memory_order_release);
  bool last;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    last = ++readyCount_ == pieceCount_;
    if (!last) --building_;
  }
  if (last) {
    // Should the memory run out here, the pieces stay as they are, which a
    // search goes on using, and finish() gathers them.
    bool gathered = true;
    try {
      gatherFolded();
    } catch (...) {
      gathered = false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (gathered) complete_.store(true, std::memory_order_release);
    --building_;
  }
  settled_.notify_all();
}

void SearchIndex::gatherFolded() {
  FoldedKeywords all;
  for (const FoldedKeywords& piece : pieces_) all.append(piece);
  folded_ = std::move(all);
}

void SearchIndex::finish() {
  start();
  for (;;) {
    while (buildPiece()) {}
    std::unique_lock<std::mutex> lock(mutex_);
    settled_.wait(lock, [&] { return complete() || building_ == 0; });
    if (complete() || cancelled_) return;
    if (readyCount_ == pieceCount_) {
      // Every piece is ready, but they could not be gathered.
      lock.unlock();
      gatherFolded();
      complete_.store(true, std::memory_order_release);
      return;
    }
    // A piece that failed elsewhere came back: it is built here.
  }
}

void SearchIndex::cancel() {
  std::unique_lock<std::mutex> lock(mutex_);
  cancelled_ = true;
  settled_.wait(lock, [&] { return building_ == 0; });
}

void SearchIndex::releasePieces() {
  if (!pieces_.empty()) std::vector<FoldedKeywords>().swap(pieces_);
}

void SearchIndex::insert(std::uint32_t position, std::u16string_view lowerKeyword) {
  signatures_.insert(position, keywordSignature(lowerKeyword));
  folded_.insert(position, lowerKeyword);
  ++count_;
}

std::size_t SearchIndex::bytes() const {
  std::size_t pieces = 0;
  for (const FoldedKeywords& piece : pieces_) pieces += piece.bytes();
  return signatures_.bytes() + folded_.bytes() + pieces;
}
