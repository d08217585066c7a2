// The XML exchange file ver 0.2 ("*.xml"): UTF-16LE with byte order mark and
// declaration, every command with its four fields, every usage with a full
// copy of its command.
#ifndef RUVO_FILTERS_XML_EXCHANGE_FORMAT_H
#define RUVO_FILTERS_XML_EXCHANGE_FORMAT_H

#include "filters/filter_database.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

// Replaces the database's content. Throws BadFormat for a missing or foreign
// declaration, a root other than CmdDB, a missing or unknown version and a
// missing Command element, and the XML reader's errors. The count attributes
// are not used: the lists hold the items actually read.
// alongside: as UsageAttacher takes it.
void readXmlExchangeFile(tansy::InputStream& in, FilterDatabase& database,
                         const CommandsAlongside& alongside = {});

// Flushes at the end.
void writeXmlExchangeFile(const FilterDatabase& database, tansy::OutputStream& out);

#endif
