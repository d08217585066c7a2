#include "filters/xml_exchange_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/numeric/conversion/cast.hpp>

#include "utility/exception.h"
#include "utility/file/time_stamp.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/utf16_stream.h"
#include "utility/system/value_conversion.h"
#include "utility/xml/xml_declaration.h"
#include "utility/xml/xml_reader.h"
#include "utility/xml/xml_writer.h"

namespace {

constexpr char16_t kEncoding[] = u"ISO-10646-UCS-2";
// A count attribute is a claim of the file, not a fact: reserving more than
// this for it would let a few bytes ask for any amount of memory.
constexpr std::uint64_t kReserveCap = 4096;

[[noreturn]] void fail(const char16_t* detail = u"") { throw tansy::Exception(tansy::ErrorKind::BadFormat, detail); }

// Looks for the named attributes in the given order, scanning forward through
// the start tag: attributes of other names are passed over with their values,
// and once one name is not found the tag has been read to its end, so it and
// the later ones stay empty. Returns how many were found.
std::size_t readAttributesInOrder(tansy::XmlReader& reader, const std::u16string_view* names,
                                  std::u16string* const* values, std::size_t count) {
  std::size_t found = 0;
  std::u16string name;
  while (reader.readAttributeName(name)) {
    if (found < count && name == names[found]) {
      reader.readAttributeValue(*values[found]);
      ++found;
    } else {
      reader.skipAttributeValue();
    }
  }
  return found;
}

void readCommandAttributes(tansy::XmlReader& reader, Command& command) {
  static constexpr std::u16string_view names[] = {u"keyword", u"path", u"args", u"comment"};
  std::u16string* const values[] = {&command.keyword, &command.path, &command.args, &command.comment};
  readAttributesInOrder(reader, names, values, 4);
}

// The list element is open; reads its count, skipping other attributes, and
// returns what may be reserved for it.
std::size_t readCount(tansy::XmlReader& reader) {
  std::u16string name;
  std::u16string value;
  std::uint64_t count = 0;
  while (reader.readAttributeName(name)) {
    if (name != u"count") {
      reader.skipAttributeValue();
      continue;
    }
    reader.readAttributeValue(value);
    // Decimal digits after optional white space; anything else ends it.
    std::size_t i = 0;
    while (i < value.size() && (value[i] == u' ' || value[i] == u'\t' || value[i] == u'\r' || value[i] == u'\n')) ++i;
    count = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9' && count <= kReserveCap; ++i) {
      count = count * 10 + (value[i] - u'0');
    }
  }
  return static_cast<std::size_t>(std::min(count, kReserveCap));
}

tansy::TimeStamp parseTime(const std::u16string& text) {
  tansy::DateTime time;
  tansy::parseDateTime(text, time);
  return tansy::timeStampFromUtc(time);
}

void readCommands(tansy::XmlReader& reader, std::vector<Command>& commands) {
  commands.reserve(readCount(reader));
  while (tansy::findElement(reader, u"item")) {
    Command command;
    readCommandAttributes(reader, command);
    reader.skipElement();
    commands.push_back(std::move(command));
  }
}

void readHistory(tansy::XmlReader& reader, std::vector<PendingHistoryEntry>& history) {
  history.reserve(readCount(reader));
  static constexpr std::u16string_view names[] = {u"keyword", u"time"};
  std::u16string time;
  while (tansy::findElement(reader, u"item")) {
    PendingHistoryEntry entry;
    time.clear();
    std::u16string* const values[] = {&entry.text, &time};
    if (readAttributesInOrder(reader, names, values, 2) == 2) entry.time = parseTime(time);
    // No cmd_item: the usage names no command and is dropped; findElement
    // has then consumed the item's end.
    if (!tansy::findElement(reader, u"cmd_item")) continue;
    readCommandAttributes(reader, entry.command);
    reader.skipElement();  // the rest of cmd_item
    reader.skipElement();  // the rest of item
    history.push_back(std::move(entry));
  }
}

}  // namespace

void readXmlExchangeFile(tansy::InputStream& in, FilterDatabase& database) {
  tansy::LookaheadReader units(in);
  tansy::skipByteOrderMark(units);
  tansy::XmlDeclaration declaration;
  tansy::parseXmlDeclaration(units, declaration);
  if (declaration.encoding != kEncoding) fail();

  tansy::XmlReader reader(units);
  std::u16string name;
  if (!reader.nextElement()) fail();
  reader.readElementName(name);
  if (name != u"CmdDB") fail();
  std::u16string version;
  bool hasVersion = false;
  while (reader.readAttributeName(name)) {
    if (name == u"version" && !hasVersion) {
      reader.readAttributeValue(version);
      hasVersion = true;
    } else {
      reader.skipAttributeValue();
    }
  }
  if (!hasVersion) fail(u"バージョンが不明です");
  if (version != u"1.0") fail(u"サポートしていないバージョンです。");

  if (!tansy::findElement(reader, u"Command")) fail(u"コマンドデータがありません。");
  std::vector<Command> commands;
  readCommands(reader, commands);
  std::vector<PendingHistoryEntry> history;
  if (tansy::findElement(reader, u"History")) {
    readHistory(reader, history);
    reader.skipElement();  // the rest of CmdDB
  }
  buildDatabase(database, std::move(commands), std::move(history), MatchRule::AllFields);
}

namespace {

void writeCommandAttributes(tansy::XmlWriter& xml, const Command& c) {
  xml.attribute(u"keyword", c.keyword);
  xml.attribute(u"path", c.path);
  xml.attribute(u"args", c.args);
  xml.attribute(u"comment", c.comment);
}

}  // namespace

void writeXmlExchangeFile(const FilterDatabase& database, tansy::OutputStream& out) {
  tansy::Utf16Writer text(out);
  tansy::writeXmlDeclaration(text, u"1.0", kEncoding);
  text.write(u'\n');
  {
    tansy::XmlWriter xml(text);
    xml.startElement(u"CmdDB");
    xml.attribute(u"version", u"1.0");
    xml.closeStartTag();

    xml.startElement(u"Command");
    xml.attribute(u"count", tansy::uintToText(boost::numeric_cast<std::uint32_t>(database.commands.size())));
    xml.closeStartTag();
    for (const Command& c : database.commands) {
      xml.startElement(u"item");
      writeCommandAttributes(xml, c);
      xml.closeStartTag();
      xml.endElement(u"item");
    }
    xml.endElement(u"Command");

    xml.startElement(u"History");
    xml.attribute(u"count", tansy::uintToText(boost::numeric_cast<std::uint32_t>(database.history.size())));
    xml.closeStartTag();
    for (const FilterHistoryEntry& h : database.history) {
      xml.startElement(u"item");
      xml.attribute(u"keyword", h.text);
      xml.attribute(u"time", tansy::dateTimeText(tansy::toDateTime(h.time)));
      xml.closeStartTag();
      xml.startElement(u"cmd_item");
      writeCommandAttributes(xml, database.commands.at(h.command));
      xml.closeStartTag();
      xml.endElement(u"cmd_item");
      xml.endElement(u"item");
    }
    xml.endElement(u"History");
    xml.endElement(u"CmdDB");
    xml.flush();
  }
}
