// The keyword file of RealOpener ("*.kws"): CP932 text, three lines per
// command (keyword, path, arguments), no header, no comments, no history.
#ifndef RUVO_FILTERS_KEYWORD_FILE_FORMAT_H
#define RUVO_FILTERS_KEYWORD_FILE_FORMAT_H

#include "filters/filter_database.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

// Replaces the database's content. The line end is detected from the first
// one in the file; triples without keyword or path are dropped. Only the
// multibyte conversion can fail (BadFormat).
void readKeywordFile(tansy::InputStream& in, FilterDatabase& database);

// Every line ends with CR LF. A CR or LF inside a field is written as a
// space: it would end the line early and shift every later triple when the
// file is read back. Text without a CP932 form is BadFormat. Flushes at the
// end.
void writeKeywordFile(const FilterDatabase& database, tansy::OutputStream& out);

#endif
