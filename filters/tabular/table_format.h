// The command list as a spreadsheet table: a header row naming the four
// columns keyword, path, args and comment, then one row per command, in
// UTF-8. Two dialects of the same table:
// - Csv ("*.csv"): fields separated by commas; a field may be enclosed in
//   double quotes, and then holds commas, line ends and quotes (doubled)
//   as its text, as RFC 4180 describes.
// - Tsv ("*.tsv"): fields separated by TAB, no quoting at all: a quote is
//   text like any other, and no field holds a TAB, CR or LF.
// The usage history has no place in either table.
#ifndef RUVO_FILTERS_TABULAR_TABLE_FORMAT_H
#define RUVO_FILTERS_TABULAR_TABLE_FORMAT_H

#include "filters/filter_database.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

enum class TableDialect { Csv, Tsv };

// Replaces the database's content: every row a command, in command order
// (buildDatabase), and no history. Every field is kept exactly, spaces at
// either end and empty fields included; a row of four empty fields is a
// command with four empty fields. One text mark "'" at the start of a field
// is taken off (writeTable puts it there; see below), in both dialects and
// also when a CSV field is quoted; the header's names carry none.
//
// Accepted: a UTF-8 byte order mark or none; rows ending in CR LF or LF,
// the last with or without one. The first row must be the header, the four
// fields exactly "keyword", "path", "args" and "comment" (in CSV quoted or
// not). Everything else is BadFormat with a detail that starts with the
// line, "<n>行目: ", counted from 1 at the header; a line ends at every LF,
// CR LF and, inside a quoted field, lone CR:
//   "1行目: 見出し行が keyword, path, args, comment の4列ではありません。"
//       the first row is missing (empty data) or differs in any way
//   "<n>行目: 列の数が4つではありません。"  n: the line the row starts on;
//       also for a blank line, which is a row of one empty field
//   "<n>行目: 引用符が閉じられていません。"  n: the line of the opening quote
//   "<n>行目: 閉じた引用符の後に区切り文字も改行もありません。"  (CSV)
//   "<n>行目: 引用符で囲まれていない列に引用符があります。"  (CSV)
//   "<n>行目: LFの続かないCRがあります。"  outside a quoted field
//   "<n>行目: NUL文字があります。"  the ver 1.0 file cannot hold one
//   "<n>行目: UTF-8として正しくないバイトがあります。"
// The stream's errors pass through.
//
// Memory: the source is read in blocks and only the current row is held
// besides the commands; every code unit of a field comes from at least one
// byte of the source and every command takes at least three, so what the
// database holds grows with the source and never beyond it in proportion.
void readTable(tansy::InputStream& in, TableDialect dialect, FilterDatabase& database);

// Writes the byte order mark, the header row and one row per command in
// database order, every row ending in CR LF. Csv: a field is quoted when it
// holds a comma, a quote, CR or LF, or starts or ends with a space or TAB
// (which some programs trim from unquoted fields); a quote inside is
// doubled. Tsv: every TAB, CR and LF inside a field is written as a space.
// A field that a spreadsheet program would evaluate is written behind the
// text mark "'": one that starts with "=", "+", "-", "@" or their
// full-width forms, also behind spaces (ASCII and ideographic), TABs and
// line ends, and in CSV one that starts with a TAB or a line end at all
// (TSV writes them as spaces); and so that the reader can take the mark
// off, one that starts with "'" itself.
// Text is cut at an embedded NUL, as the ver 1.0 file cuts it. Text with a
// lone surrogate has no UTF-8 form: BadFormat (empty detail). The history
// is not written. Flushes at the end.
void writeTable(const FilterDatabase& database, TableDialect dialect, tansy::OutputStream& out);

#endif
