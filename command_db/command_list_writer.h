// Writing a FilterDatabase as a database file ver 1.0, as the keyword manager
// and the conversion filters do.
#ifndef RUVO_COMMAND_DB_COMMAND_LIST_WRITER_H
#define RUVO_COMMAND_DB_COMMAND_LIST_WRITER_H

#include <memory>
#include <vector>

#include "command_db/command_list.h"
#include "utility/stream/output_stream.h"

// The command records go in table order with lowerKeyword computed afresh,
// the usages sorted by text and, for equal texts, newest first (stably).
// The file holds each (text, command) pair once: of the usages of one pair
// only the newest is written (the first of them in the list at equal
// times), so the strict reading accepts what this writes. Texts and fields
// are cut at an embedded NUL, as the file cannot hold one.
// Every usage must name a command of the list (else std::out_of_range,
// before anything is written). Throws the stream's errors; flushes at the
// end.
void writeCommandList(const FilterDatabase& list, tansy::OutputStream& out);

// The command part of the file laid out ahead of the writing, for a
// conversion that can do it beside reading the usages: the commands' pool,
// their records in table order and the table index of every command. It
// points into the commands' strings, which must stay where they are (a
// moved vector keeps them) and unchanged until it is written.
class CommandPart {
 public:
  explicit CommandPart(const std::vector<Command>& commands);
  ~CommandPart();
  CommandPart(CommandPart&&) noexcept;
  CommandPart& operator=(CommandPart&&) noexcept;

  // Whether this part was laid out from exactly these commands.
  bool isOf(const std::vector<Command>& commands) const;

  struct Layout;

 private:
  friend void writeCommandList(const FilterDatabase& list, CommandPart part,
                               tansy::OutputStream& out);
  std::unique_ptr<Layout> layout_;
};

// The same as above, with the command part laid out already; a part of
// other commands is laid out afresh.
void writeCommandList(const FilterDatabase& list, CommandPart part, tansy::OutputStream& out);

#endif
