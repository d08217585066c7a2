#include "tests/filters/filter_test_support.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "filters/binary_format.h"
#include "tests/support/utf16_bytes.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/cp932.h"

namespace filter_test {

FilterLibrary& lintel() {
  static FilterLibrary library(LINTEL_PATH);
  return library;
}

namespace {

struct Context {
  const std::string* input;
  std::size_t position = 0;
  Conversion* result;
};

std::uint32_t LINTEL_CDECL readCallback(void* context, void* buffer, std::uint32_t count) {
  auto* c = static_cast<Context*>(context);
  const std::size_t n = std::min<std::size_t>(count, c->input->size() - c->position);
  std::memcpy(buffer, c->input->data() + c->position, n);
  c->position += n;
  return static_cast<std::uint32_t>(n);
}

void LINTEL_CDECL writeCallback(void* context, const void* buffer, std::uint32_t count) {
  auto* c = static_cast<Context*>(context);
  if (c->result->writeCalls++ == 0) c->result->deliveredAtFirstWrite = c->position;
  c->result->output.append(static_cast<const char*>(buffer), count);
}

}  // namespace

Conversion convert(FilterLibrary& library, std::int32_t index, const std::string& input) {
  Conversion result;
  Context context{&input, 0, &result};
  const ConvertArgs args{&context, readCallback, writeCallback};
  result.ok = library.convert(index, &args);
  if (result.writeCalls == 0) result.deliveredAtFirstWrite = input.size();
  return result;
}

std::string binaryOf(const FilterDatabase& database) {
  tansy::MemoryOutputStream out;
  writeBinaryDatabase(database, out);
  return out.bytes();
}

FilterDatabase readStrict(const std::string& bytes) {
  tansy::MemoryInputStream in(bytes);
  return readBinaryDatabase(in, BinaryReading::Strict);
}

namespace {

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A sorted pool of the strings and the offset of each.
struct Pool {
  std::map<std::u16string, std::uint32_t> offsets;
  std::uint32_t length = 0;
  std::string bytes;

  explicit Pool(const std::vector<std::u16string>& strings) {
    for (const auto& s : strings) offsets[s] = 0;
    for (auto& [text, offset] : offsets) {
      offset = length;
      bytes += utf16le(text);
      bytes.append(2, '\0');
      length += static_cast<std::uint32_t>(text.size() + 1);
    }
  }
};

}  // namespace

std::string rawFile(const std::vector<RawCommand>& commands, const std::vector<RawUsage>& history) {
  std::vector<std::u16string> strings;
  for (const auto& c : commands)
    strings.insert(strings.end(), {c.keyword, c.lowerKeyword, c.path, c.args, c.comment});
  const Pool pool(strings);
  std::vector<std::u16string> texts;
  for (const auto& h : history) texts.push_back(h.text);
  const Pool historyPool(texts);

  std::string out;
  put32(out, 1);
  put32(out, static_cast<std::uint32_t>(commands.size()));
  put32(out, pool.length);
  for (const auto& c : commands) {
    for (const auto* s : {&c.keyword, &c.lowerKeyword, &c.path, &c.args, &c.comment})
      put32(out, pool.offsets.at(*s));
  }
  out += pool.bytes;
  put32(out, static_cast<std::uint32_t>(history.size()));
  put32(out, historyPool.length);
  for (const auto& h : history) {
    put32(out, historyPool.offsets.at(h.text));
    put32(out, h.command);
    put32(out, h.time);
  }
  out += historyPool.bytes;
  return out;
}

std::string utf16le(std::u16string_view text) { return test_support::utf16le(text); }

std::string cp932(std::u16string_view text) { return tansy::wideToMultibyte(text); }
std::u16string fromCp932(const std::string& bytes) { return tansy::multibyteToWide(bytes); }

bool Usage::operator<(const Usage& o) const {
  return std::tie(text, command.keyword, command.path, command.args, command.comment, time) <
         std::tie(o.text, o.command.keyword, o.command.path, o.command.args, o.command.comment,
                  o.time);
}

std::vector<Usage> usagesOf(const FilterDatabase& database) {
  std::vector<Usage> usages;
  for (const auto& h : database.history)
    usages.push_back(Usage{h.text, database.commands.at(h.command), h.time});
  std::sort(usages.begin(), usages.end());
  return usages;
}

}  // namespace filter_test
