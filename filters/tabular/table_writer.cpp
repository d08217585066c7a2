#include "filters/tabular/table_format.h"

#include <string>
#include <string_view>

#include "utility/exception.h"
#include "utility/text/utf8.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// Collects the table's bytes and hands them to the stream in blocks, so
// that a conversion calls its write callback once per block, not per field.
class BlockWriter {
 public:
  explicit BlockWriter(tansy::OutputStream& out) : out_(out) { bytes_.reserve(kBlockSize); }

  void put(std::string_view bytes) {
    bytes_ += bytes;
    if (bytes_.size() >= kBlockSize) drain();
  }
  void put(char c) { put(std::string_view(&c, 1)); }

  void flush() {
    drain();
    out_.flush();
  }

 private:
  void drain() {
    if (!bytes_.empty()) out_.write(bytes_.data(), bytes_.size());
    bytes_.clear();
  }

  tansy::OutputStream& out_;
  std::string bytes_;
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// A spreadsheet program that opens the table takes a cell as a formula when
// it starts with "=", "+", "-" or "@" (Japanese editions also with the
// full-width signs, which they read as the ASCII ones), and some trim spaces
// and line ends first, so a sign behind them counts too; a TAB or a line end
// in front is where injected formulas hide. Such a field is written behind
// the text mark "'", which makes the cell text; so that the reader can take
// the mark off again, a field that really starts with "'" gets one too.
// Arguments such as "--disable-gpu" (about half of all) are marked too: a
// spreadsheet would otherwise show them as a failed formula, and write that
// back. Any field without these starts is left as it is. TSV writes a
// TAB or line end as a space, so there only the sign behind counts.
bool needsTextMark(std::u16string_view text, TableDialect dialect) {
  if (text.empty()) return false;
  if (text.front() == u'\'') return true;
  if (dialect == TableDialect::Csv &&
      (text.front() == u'\t' || text.front() == u'\r' || text.front() == u'\n')) {
    return true;
  }
  const std::size_t first = text.find_first_not_of(u" \t\r\n\u3000");
  if (first == std::u16string_view::npos) return false;
  return std::u16string_view(u"=+-@\uFF1D\uFF0B\uFF0D\uFF20").find(text[first]) !=
         std::u16string_view::npos;
}

// A field in CSV: quoted when a reader would otherwise split it or change
// it; programs that trim unquoted fields leave a quoted one alone.
void putCsvField(BlockWriter& out, std::string_view field) {
  const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!field.empty() && (isSpace(field.front()) || isSpace(field.back())));
  if (!quote) {
    out.put(field);
    return;
  }
  out.put('"');
  for (std::size_t start = 0;;) {
    const std::size_t q = field.find('"', start);
    if (q == std::string_view::npos) {
      out.put(field.substr(start));
      break;
    }
    out.put(field.substr(start, q + 1 - start));
    out.put('"');
    start = q + 1;
  }
  out.put('"');
}

// A field in TSV: a TAB, CR or LF inside it would split the row, so each
// becomes a space.
void putTsvField(BlockWriter& out, std::string_view field) {
  for (std::size_t start = 0;;) {
    const std::size_t cut = field.find_first_of("\t\r\n", start);
    if (cut == std::string_view::npos) {
      out.put(field.substr(start));
      break;
    }
    out.put(field.substr(start, cut - start));
    out.put(' ');
    start = cut + 1;
  }
}

}  // namespace

void writeTable(const FilterDatabase& database, TableDialect dialect, tansy::OutputStream& out) {
  const bool csv = dialect == TableDialect::Csv;
  const char separator = csv ? ',' : '\t';
  BlockWriter writer(out);
  writer.put("\xEF\xBB\xBF");
  writer.put(csv ? "keyword,path,args,comment\r\n" : "keyword\tpath\targs\tcomment\r\n");
  std::string bytes;
  for (const Command& command : database.commands) {
    const std::u16string* const fields[] = {&command.keyword, &command.path, &command.args,
                                            &command.comment};
    for (const std::u16string* field : fields) {
      if (field != fields[0]) writer.put(separator);
      const std::u16string_view text = std::u16string_view(*field).substr(0, field->find(u'\0'));
      if (!tansy::utf16ToUtf8Exact(text, bytes)) {
        throw tansy::Exception(tansy::ErrorKind::BadFormat, u"");
      }
      if (needsTextMark(text, dialect)) bytes.insert(bytes.begin(), '\'');
      if (csv) {
        putCsvField(writer, bytes);
      } else {
        putTsvField(writer, bytes);
      }
    }
    writer.put("\r\n");
  }
  writer.flush();
}
