// The older XML database ver 0.1 ("*.CmdDB", "cmd_db"): multibyte (CP932)
// XML without declaration, commands as item elements with the comment as
// text, the history naming its commands by keyword.
#ifndef RUVO_FILTERS_CMD_DB_FORMAT_H
#define RUVO_FILTERS_CMD_DB_FORMAT_H

#include "filters/filter_database.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

// Replaces the database's content. A usage takes its time from the attribute
// "time" or, when that is absent, from "date" (the name the writer uses), so
// that files of either origin keep their times. Throws BadFormat (no CmdDB
// element, multibyte errors) and the XML reader's errors.
// alongside: as UsageAttacher takes it.
void readCmdDbFile(tansy::InputStream& in, FilterDatabase& database,
                   const CommandsAlongside& alongside = {});

// Text without a CP932 form is BadFormat. Flushes at the end.
void writeCmdDbFile(const FilterDatabase& database, tansy::OutputStream& out);

#endif
