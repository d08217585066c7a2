// What the fuzzy and folded stages of the search keep about a command
// table: the keyword signatures and the keywords that folding changes. After
// a load it is built in pieces of kPieceCommands consecutive commands, by the
// search's threads in the background and by whoever needs it whole, so that
// the window thread does not wait for it at the first keystroke; a search
// that comes meanwhile uses the pieces that are ready and reads the keywords
// of the others itself. Once complete it is the window thread's alone again.
#ifndef RUVO_COMMAND_DB_SEARCH_INDEX_H
#define RUVO_COMMAND_DB_SEARCH_INDEX_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "command_db/command.h"
#include "command_db/folded_keywords.h"
#include "command_db/keyword_signature.h"
#include "command_db/string_pool.h"

class SearchIndex {
 public:
  // A piece costs some 0.2 ms on one thread: a run of the search never waits
  // longer for a thread that is in the middle of one.
  static constexpr std::uint32_t kPieceCommands = 1u << 13;

  // Of the table given, which the index reads from the moment it is
  // started until it is complete or cancelled; nothing built yet.
  SearchIndex(const std::vector<CommandRecord>& commands, const StringPool& pool);
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  // Sizes the index for the table as it is now; the calling thread (the
  // owner's) only. Then pieces can be built.
  void start();
  bool started() const { return started_; }
  bool complete() const { return complete_.load(std::memory_order_acquire); }
  std::uint32_t pieceCount() const { return pieceCount_; }
  bool pieceReady(std::uint32_t piece) const {
    return ready_[piece].load(std::memory_order_acquire);
  }

  // Builds one piece that nobody has taken yet; false when none is left or
  // the index is cancelled. Any thread.
  bool buildPiece();
  // Builds what nobody has taken here and waits for the pieces others are
  // building; complete() afterwards. Rethrows what building a piece here
  // threw (the piece is then left to be built again).
  void finish();
  // Leaves every piece nobody has taken unbuilt and returns once those being
  // built are done: afterwards nothing reads the table any more.
  void cancel();

  // The signatures of the pieces that are ready (every one when complete).
  const SignatureTable& signatures() const { return signatures_; }
  // When complete.
  const FoldedKeywords& folded() const { return folded_; }
  // When the piece is ready and the index not yet complete; pieces are
  // released once the owner has seen the index complete.
  const FoldedKeywords& pieceFolded(std::uint32_t piece) const { return pieces_[piece]; }
  // The owner's, when complete: the pieces, merged into folded(), go.
  void releasePieces();

  // When complete: command `position` was inserted into the table, with the
  // lower-cased keyword given.
  void insert(std::uint32_t position, std::u16string_view lowerKeyword);

  // The memory that the index holds now.
  std::size_t bytes() const;

 private:
  void build(std::uint32_t piece);
  bool claim(std::uint32_t& piece);
  // The piece is built: when it was the last one, folds the pieces together.
  void ready(std::uint32_t piece);
  void gatherFolded();

  const std::vector<CommandRecord>& commands_;
  const StringPool& pool_;
  bool started_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t pieceCount_ = 0;
  SignatureTable signatures_;
  // pieces_[p] is written by the thread that builds piece p, before it is
  // marked ready; folded_ by the thread that makes the index complete.
  std::vector<FoldedKeywords> pieces_;
  FoldedKeywords folded_;
  std::unique_ptr<std::atomic<bool>[]> ready_;
  std::atomic<bool> complete_{false};

  std::mutex mutex_;
  std::condition_variable settled_;
  // Guarded by mutex_: the next piece nobody has taken, pieces given back
  // after a failure, how many are being built and how many are ready, and
  // whether the index was cancelled.
  std::uint32_t next_ = 0;
  std::vector<std::uint32_t> retry_;
  unsigned building_ = 0;
  std::uint32_t readyCount_ = 0;
  bool cancelled_ = false;
};

#endif
