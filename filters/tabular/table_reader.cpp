#include "filters/tabular/table_format.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utility/exception.h"
#include "utility/text/utf8.h"
#include "utility/text/value_conversion.h"

namespace {

constexpr std::size_t kColumns = 4;
constexpr std::string_view kHeader[kColumns] = {"keyword", "path", "args", "comment"};
constexpr std::size_t kBlockSize = 64 * 1024;

constexpr char16_t kBadHeader[] = u"見出し行が keyword, path, args, comment の4列ではありません。";
constexpr char16_t kBadColumnCount[] = u"列の数が4つではありません。";
constexpr char16_t kOpenQuote[] = u"引用符が閉じられていません。";
constexpr char16_t kTextAfterQuote[] = u"閉じた引用符の後に区切り文字も改行もありません。";
constexpr char16_t kStrayQuote[] = u"引用符で囲まれていない列に引用符があります。";
constexpr char16_t kLoneCr[] = u"LFの続かないCRがあります。";
constexpr char16_t kNul[] = u"NUL文字があります。";
constexpr char16_t kBadUtf8[] = u"UTF-8として正しくないバイトがあります。";

[[noreturn]] void fail(std::uint64_t line, const char16_t* what) {
  std::u16string detail = tansy::decimalText(line);
  detail += u"行目: ";
  detail += what;
  throw tansy::Exception(tansy::ErrorKind::BadFormat, std::move(detail));
}

// The line ends inside a field's bytes, counted as the reader counts them:
// CR LF once, a lone CR or LF once each.
std::uint64_t lineEndsIn(std::string_view bytes) {
  std::uint64_t ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool crAlone = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
    if (bytes[i] == '\n' || crAlone) ++ends;
  }
  return ends;
}

// How a field ended.
enum class FieldEnd { Separator, LineEnd, DataEnd };

// Reads the table row by row over blocks of the stream. A field is
// collected as bytes and checked as UTF-8 when it is complete: the
// delimiters are ASCII, and no byte of a multibyte UTF-8 sequence is, so the
// bytes can be split before they are decoded.
class TableReader {
 public:
  TableReader(tansy::InputStream& in, TableDialect dialect)
      : in_(in),
        csv_(dialect == TableDialect::Csv),
        separator_(csv_ ? ',' : '\t'),
        block_(new char[kBlockSize]) {
    for (const char c : {'\r', '\n', '\0', separator_}) {
      plain_[static_cast<unsigned char>(c)] = true;
    }
    if (csv_) plain_['"'] = true;
    for (const char c : {'\r', '\n', '\0', '"'}) quoted_[static_cast<unsigned char>(c)] = true;
  }

  std::vector<Command> read() {
    skipByteOrderMark();
    if (!readRow(true) || columns_ != kColumns) fail(1, kBadHeader);
    for (std::size_t f = 0; f < kColumns; ++f) {
      if (fields_[f] != kHeader[f]) fail(1, kBadHeader);
    }
    std::vector<Command> commands;
    while (readRow(false)) {
      if (columns_ != kColumns) fail(rowLine_, kBadColumnCount);
      // The writer puts the text mark in front of a field that a spreadsheet
      // would evaluate and of one that starts with the mark: the first mark
      // is the writer's, whatever follows it is the text.
      for (std::u16string& text : texts_) {
        if (!text.empty() && text.front() == u'\'') text.erase(0, 1);
      }
      commands.push_back(Command{std::move(texts_[0]), std::move(texts_[1]), std::move(texts_[2]),
                                 std::move(texts_[3])});
    }
    return commands;
  }

 private:
  // The byte at the read position without taking it; -1 at the end of the
  // data.
  int peek() {
    if (position_ == filled_ && !fill()) return -1;
    return static_cast<unsigned char>(block_[position_]);
  }
  int next() {
    const int c = peek();
    if (c >= 0) ++position_;
    return c;
  }

  bool fill() {
    if (ended_) return false;
    filled_ = in_.read(block_.get(), kBlockSize);
    position_ = 0;
    // The stream delivers fewer bytes than asked only at its end.
    if (filled_ < kBlockSize) ended_ = true;
    return filled_ > 0;
  }

  void skipByteOrderMark() {
    // The first block holds the first three bytes unless the data is
    // shorter.
    if (peek() < 0 || filled_ < 3) return;
    if (std::string_view(block_.get(), 3) == "\xEF\xBB\xBF") position_ = 3;
  }

  // Appends the bytes up to the next one that `special` marks and returns
  // that byte, not taken; -1 at the end of the data.
  int appendRun(std::string& field, const std::array<bool, 256>& special) {
    for (;;) {
      const std::size_t start = position_;
      while (position_ < filled_ && !special[static_cast<unsigned char>(block_[position_])]) {
        ++position_;
      }
      field.append(block_.get() + start, position_ - start);
      if (position_ < filled_) return static_cast<unsigned char>(block_[position_]);
      if (!fill()) return -1;
    }
  }

  // Takes the line end whose CR was just taken.
  void takeCrLf() {
    if (peek() != '\n') fail(line_, kLoneCr);
    ++position_;
    ++line_;
  }

  // A field without quotes: up to a separator, a line end or the end of the
  // data.
  FieldEnd readPlain(std::string& field) {
    for (;;) {
      const int c = appendRun(field, plain_);
      if (c < 0) return FieldEnd::DataEnd;
      ++position_;
      if (c == separator_) return FieldEnd::Separator;
      if (c == '\n') {
        ++line_;
        return FieldEnd::LineEnd;
      }
      if (c == '\r') {
        takeCrLf();
        return FieldEnd::LineEnd;
      }
      fail(line_, c == '"' ? kStrayQuote : kNul);
    }
  }

  // A field in quotes, the opening quote taken: its text up to the closing
  // quote, then what ends the field.
  FieldEnd readQuoted(std::string& field) {
    const std::uint64_t openedOn = line_;
    for (;;) {
      const int c = appendRun(field, quoted_);
      if (c < 0) fail(openedOn, kOpenQuote);
      ++position_;
      if (c == '\r') {
        field += '\r';
        ++line_;
        if (peek() == '\n') {
          ++position_;
          field += '\n';
        }
      } else if (c == '\n') {
        field += '\n';
        ++line_;
      } else if (c == '\0') {
        fail(line_, kNul);
      } else if (peek() == '"') {
        ++position_;
        field += '"';
      } else {
        break;
      }
    }
    const int after = next();
    if (after < 0) return FieldEnd::DataEnd;
    if (after == separator_) return FieldEnd::Separator;
    if (after == '\n') {
      ++line_;
      return FieldEnd::LineEnd;
    }
    if (after == '\r') {
      takeCrLf();
      return FieldEnd::LineEnd;
    }
    fail(line_, after == '\0' ? kNul : kTextAfterQuote);
  }

  // Reads the next row into fields_ and columns_: false at the end of the
  // data, where no row starts. A fifth field fails at once, so that a row
  // never holds more than four.
  bool readRow(bool header) {
    if (peek() < 0) return false;
    rowLine_ = line_;
    columns_ = 0;
    for (;;) {
      if (columns_ == kColumns) fail(rowLine_, header ? kBadHeader : kBadColumnCount);
      std::string& field = fields_[columns_];
      field.clear();
      fieldLine_[columns_] = line_;
      ++columns_;
      FieldEnd end;
      if (csv_ && peek() == '"') {
        ++position_;
        end = readQuoted(field);
      } else {
        end = readPlain(field);
      }
      decode(columns_ - 1);
      if (end != FieldEnd::Separator) return true;
    }
  }

  // The text of field f into texts_[f]; a byte that is not UTF-8 fails
  // with the line it stands on.
  void decode(std::size_t f) {
    const std::size_t bad = tansy::utf8ToUtf16Exact(fields_[f], texts_[f]);
    if (bad != std::string_view::npos) {
      fail(fieldLine_[f] + lineEndsIn(std::string_view(fields_[f]).substr(0, bad)), kBadUtf8);
    }
  }

  tansy::InputStream& in_;
  const bool csv_;
  const char separator_;
  // The bytes that end a run of field text outside and inside quotes.
  std::array<bool, 256> plain_{};
  std::array<bool, 256> quoted_{};

  std::unique_ptr<char[]> block_;
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;

  std::uint64_t line_ = 1;
  std::uint64_t rowLine_ = 1;
  // The fields of the current row: their bytes, the line each starts on,
  // their text.
  std::string fields_[kColumns];
  std::uint64_t fieldLine_[kColumns] = {};
  std::size_t columns_ = 0;
  std::u16string texts_[kColumns];
};

}  // namespace

void readTable(tansy::InputStream& in, TableDialect dialect, FilterDatabase& database) {
  std::vector<Command> commands = TableReader(in, dialect).read();
  buildDatabase(database, std::move(commands), {}, MatchRule::AllFields);
}
