#include "command_db/block_io.h"

#include <algorithm>
#include <cstring>

#include "command_db/prefetch.h"
#include "utility/exception.h"
#include "utility/stream/input_stream.h"

namespace {

// A stream of unknown size (a pipe) is read in pieces, so that a false count
// ends in the end-of-stream error, not in one huge allocation. The first
// piece is small and each next one twice the last, up to the cap: a false
// count followed by a few bytes costs one small piece, and a long block still
// comes in few reads.
constexpr std::size_t kFirstChunkBytes = std::size_t{64} << 10;
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;

// The value of 32 or 16 bits whose bytes, least significant first, are
// stored in `raw` (identity on a little-endian machine).
std::uint32_t fromLittle32(std::uint32_t raw) {
  unsigned char b[4];
  std::memcpy(b, &raw, 4);
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
         std::uint32_t{b[3]} << 24;
}
char16_t fromLittle16(char16_t raw) {
  unsigned char b[2];
  std::memcpy(b, &raw, 2);
  return static_cast<char16_t>(b[0] | b[1] << 8);
}
void putLittle32(unsigned char* to, std::uint32_t v) {
  to[0] = static_cast<unsigned char>(v);
  to[1] = static_cast<unsigned char>(v >> 8);
  to[2] = static_cast<unsigned char>(v >> 16);
  to[3] = static_cast<unsigned char>(v >> 24);
}

void decode(CommandRecord& r) {
  r.keyword = fromLittle32(r.keyword);
  r.lowerKeyword = fromLittle32(r.lowerKeyword);
  r.path = fromLittle32(r.path);
  r.args = fromLittle32(r.args);
  r.comment = fromLittle32(r.comment);
}
void decode(HistoryRecord& r) {
  r.text = fromLittle32(r.text);
  r.command = fromLittle32(r.command);
  r.time = fromLittle32(r.time);
}
void decode(char16_t& unit) { unit = fromLittle16(unit); }

template <class T>
std::vector<T> readBlock(tansy::InputStream& in, std::uint32_t count) {
  // 64 bits: 20 * count does not fit in 32.
  const std::uint64_t bytes = std::uint64_t{count} * sizeof(T);
  const std::uint32_t available = in.available();
  std::vector<T> items;
  if (available != tansy::InputStream::unknownSize) {
    if (bytes > available) throw tansy::Exception(tansy::endOfStreamText);
    items.resize(count);
    in.readExact(items.data(), static_cast<std::size_t>(bytes));
  } else {
    std::size_t chunkItems = kFirstChunkBytes / sizeof(T);
    std::uint64_t done = 0;
    while (done < count) {
      const std::size_t piece =
          static_cast<std::size_t>(std::min<std::uint64_t>(chunkItems, count - done));
      items.resize(static_cast<std::size_t>(done) + piece);
      in.readExact(items.data() + done, piece * sizeof(T));
      done += piece;
      chunkItems = std::min(2 * chunkItems, kMaxChunkBytes / sizeof(T));
    }
  }
  for (T& item : items) decode(item);
  return items;
}

// Encodes the items through a small buffer, one block write per buffer.
template <class T, class Encode>
void writeBlock(tansy::OutputStream& out, const std::vector<T>& items, Encode encode) {
  unsigned char buffer[64 * 1020];  // a multiple of 20, 12 and 2
  std::size_t used = 0;
  for (const T& item : items) {
    if (used + sizeof(T) > sizeof buffer) {
      out.write(buffer, used);
      used = 0;
    }
    encode(buffer + used, item);
    used += sizeof(T);
  }
  if (used > 0) out.write(buffer, used);
}

}  // namespace

std::uint32_t readCount(tansy::InputStream& in) {
  std::uint32_t raw;
  in.readExact(&raw, 4);
  return fromLittle32(raw);
}

void writeCount(tansy::OutputStream& out, std::uint32_t value) {
  unsigned char bytes[4];
  putLittle32(bytes, value);
  out.write(bytes, 4);
}

std::vector<CommandRecord> readCommandRecords(tansy::InputStream& in, std::uint32_t count) {
  return readBlock<CommandRecord>(in, count);
}
std::vector<HistoryRecord> readHistoryRecords(tansy::InputStream& in, std::uint32_t count) {
  return readBlock<HistoryRecord>(in, count);
}
std::vector<char16_t> readPoolUnits(tansy::InputStream& in, std::uint32_t count) {
  return readBlock<char16_t>(in, count);
}

void writeCommandRecords(tansy::OutputStream& out, const std::vector<CommandRecord>& records) {
  writeBlock(out, records, [](unsigned char* to, const CommandRecord& r) {
    putLittle32(to, r.keyword);
    putLittle32(to + 4, r.lowerKeyword);
    putLittle32(to + 8, r.path);
    putLittle32(to + 12, r.args);
    putLittle32(to + 16, r.comment);
  });
}
void writeHistoryRecords(tansy::OutputStream& out, const std::vector<HistoryRecord>& records) {
  writeBlock(out, records, [](unsigned char* to, const HistoryRecord& r) {
    putLittle32(to, r.text);
    putLittle32(to + 4, r.command);
    putLittle32(to + 8, r.time);
  });
}
void writePoolUnits(tansy::OutputStream& out, const std::vector<char16_t>& units) {
  writeBlock(out, units, [](unsigned char* to, char16_t u) {
    to[0] = static_cast<unsigned char>(u);
    to[1] = static_cast<unsigned char>(u >> 8);
  });
}

// The strings lie all over the heap, in an order known ahead: each is asked
// for well before it is copied, so that many are on their way at once.
void writePoolUnits(tansy::OutputStream& out, const PoolLayout& layout) {
  unsigned char buffer[64 * 1024];
  std::size_t used = 0;
  auto put = [&](std::u16string_view units) {
    while (!units.empty()) {
      if (used == sizeof buffer) {
        out.write(buffer, used);
        used = 0;
      }
      const std::size_t count = std::min(units.size(), (sizeof buffer - used) / 2);
      for (std::size_t k = 0; k < count; ++k) {
        buffer[used + 2 * k] = static_cast<unsigned char>(units[k]);
        buffer[used + 2 * k + 1] = static_cast<unsigned char>(units[k] >> 8);
      }
      used += 2 * count;
      units.remove_prefix(count);
    }
  };
  static const char16_t kNul[1] = {u'\0'};
  const std::vector<StringRef>& strings = layout.distinct();
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (i + kAhead < strings.size()) prefetch(strings[i + kAhead].data);
    put(strings[i].view());
    put(std::u16string_view(kNul, 1));
  }
  if (used > 0) out.write(buffer, used);
}
