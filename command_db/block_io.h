// Little-endian counts and blocks of the database file. Blocks are read
// straight into their arrays; a count from the file is never trusted with an
// allocation before the stream has shown it holds the bytes.
#ifndef RUVO_COMMAND_DB_BLOCK_IO_H
#define RUVO_COMMAND_DB_BLOCK_IO_H

#include <cstdint>
#include <vector>

#include "command_db/command.h"
#include "command_db/string_pool.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

static_assert(sizeof(CommandRecord) == 20, "a command record is five 32-bit offsets");
static_assert(sizeof(HistoryRecord) == 12, "a history record is three 32-bit values");

std::uint32_t readCount(tansy::InputStream& in);
void writeCount(tansy::OutputStream& out, std::uint32_t value);

// count items of the file block, or the end-of-stream exception when the
// stream ends first.
std::vector<CommandRecord> readCommandRecords(tansy::InputStream& in, std::uint32_t count);
std::vector<HistoryRecord> readHistoryRecords(tansy::InputStream& in, std::uint32_t count);
std::vector<char16_t> readPoolUnits(tansy::InputStream& in, std::uint32_t count);

void writeCommandRecords(tansy::OutputStream& out, const std::vector<CommandRecord>& records);
void writeHistoryRecords(tansy::OutputStream& out, const std::vector<HistoryRecord>& records);
void writePoolUnits(tansy::OutputStream& out, const std::vector<char16_t>& units);
// The units of the pool that layout describes, taken from the strings it
// was made of.
void writePoolUnits(tansy::OutputStream& out, const PoolLayout& layout);

#endif
