#include "filters/keyword_file_format.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utility/stream/ansi_decoder.h"
#include "utility/stream/ansi_encoder.h"
#include "utility/stream/line_reader.h"

void readKeywordFile(tansy::InputStream& in, FilterDatabase& database) {
  tansy::AnsiDecoder text(in);
  tansy::LineReader lines(text, tansy::LineEnd::Detect);
  // A line past the end of the data reads as empty.
  auto nextLine = [&lines]() { return lines.isEnd() ? std::u16string() : lines.readLine(); };
  std::vector<Command> commands;
  while (!lines.isEnd()) {
    Command command;
    command.keyword = nextLine();
    command.path = nextLine();
    command.args = nextLine();
    if (!command.keyword.empty() && !command.path.empty()) commands.push_back(std::move(command));
  }
  buildDatabase(database, std::move(commands), {}, MatchRule::AllFields);
}

namespace {

// Writes a field on one line: runs without CR and LF as they are, each CR or
// LF as a space.
void writeField(tansy::AnsiEncoder& out, std::u16string_view field) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = field.find_first_of(u"\r\n", start);
    if (cut == std::u16string_view::npos) break;
    out.writeText(field.substr(start, cut - start));
    out.writeText(u" ");
    start = cut + 1;
  }
  out.writeText(field.substr(start));
  out.writeText(u"\r\n");
}

}  // namespace

void writeKeywordFile(const FilterDatabase& database, tansy::OutputStream& out) {
  tansy::AnsiEncoder encoder(out);
  for (const Command& c : database.commands) {
    writeField(encoder, c.keyword);
    writeField(encoder, c.path);
    writeField(encoder, c.args);
  }
  encoder.flush();
}
