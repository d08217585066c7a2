// The readers of blocks that another program drops on the launcher, on
// arbitrary bytes: they must stay inside the block, and what they read must
// agree with the block (no unit past the first zero, a file list that is
// called bounded really has its first name end inside the block).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/core/periphery/command_proposal.h"
#include "launcher/core/periphery/drag_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each block on a copy of its own size, so that a read past it is caught.
  const std::string copy(reinterpret_cast<const char*>(data), size);
  const auto* block = reinterpret_cast<const std::uint8_t*>(copy.data());

  const std::u16string wide = unicodeTextOfBlock(block, size);
  if (wide.size() > size / 2 || wide.find(u'\0') != std::u16string::npos) std::abort();
  const std::u16string multibyte = multibyteTextOfBlock(block, size);
  if (multibyte.size() > size || multibyte.find(u'\0') != std::u16string::npos) std::abort();

  if (fileListIsBounded(block, size)) {
    const std::uint32_t offset = block[0] | (block[1] << 8) | (block[2] << 16) |
                                 (static_cast<std::uint32_t>(block[3]) << 24);
    if (offset >= size) std::abort();
  }

  // What a dropped text proposes, and the round trip of a dragged one.
  const CommandProposal proposal = proposeCommand(wide, nullptr);
  if (proposal.command.path != wide || proposal.keywordChoices.size() != 1) std::abort();
  const DragPayload payload = makeDragPayload(wide);
  if (unicodeTextOfBlock(reinterpret_cast<const std::uint8_t*>(payload.wide.data()),
                         payload.wide.size()) != wide) {
    std::abort();
  }
  if (!fileListIsBounded(reinterpret_cast<const std::uint8_t*>(payload.fileList.data()),
                         payload.fileList.size())) {
    std::abort();
  }
  if (payload.multibyte &&
      multibyteTextOfBlock(reinterpret_cast<const std::uint8_t*>(payload.multibyte->data()),
                           payload.multibyte->size()) != wide) {
    std::abort();
  }
  return 0;
}
