#include "filters/xml_exchange_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/numeric/conversion/cast.hpp>

#include "utility/exception.h"
#include "utility/file/time_stamp.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/utf16_stream.h"
#include "utility/text/value_conversion.h"
#include "utility/xml/xml_declaration.h"
#include "utility/xml/xml_reader.h"
#include "utility/xml/xml_writer.h"

namespace {

constexpr char16_t kEncoding[] = u"ISO-10646-UCS-2";
[[noreturn]] void fail(const char16_t* detail = u"") {
  throw tansy::Exception(tansy::ErrorKind::BadFormat, detail);
}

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
  std::u16string* const values[] = {&command.keyword, &command.path, &command.args,
                                    &command.comment};
  readAttributesInOrder(reader, names, values, 4);
}

tansy::TimeStamp parseTime(const std::u16string& text) {
  tansy::DateTime time;
  tansy::parseDateTime(text, time);
  return tansy::timeStampFromUtc(time);
}

// The attributes of a list element, read as they always were (a count value
// with a broken reference still fails), but not used: the count is a claim
// of the file, not a fact, and of no use to a deque.
void readListAttributes(tansy::XmlReader& reader) {
  std::u16string name;
  std::u16string value;
  while (reader.readAttributeName(name)) {
    if (name == u"count") {
      reader.readAttributeValue(value);
    } else {
      reader.skipAttributeValue();
    }
  }
}

std::vector<Command> readCommands(tansy::XmlReader& reader) {
  readListAttributes(reader);
  std::deque<Command> commands;
  while (tansy::findElement(reader, u"item")) {
    commands.emplace_back();
    readCommandAttributes(reader, commands.back());
    reader.skipElement();
  }
  return takeAll(commands);
}

// Each usage is read into one description reused from usage to usage and
// attached at once: a million usages need no million copies of their
// commands.
void readHistory(tansy::XmlReader& reader, UsageAttacher& attacher) {
  readListAttributes(reader);
  static constexpr std::u16string_view names[] = {u"keyword", u"time"};
  std::u16string text;
  std::u16string time;
  Command description;
  while (tansy::findElement(reader, u"item")) {
    text.clear();
    time.clear();
    std::u16string* const values[] = {&text, &time};
    const tansy::TimeStamp stamp =
        readAttributesInOrder(reader, names, values, 2) == 2 ? parseTime(time) : 0;
    // No cmd_item: the usage names no command and is dropped; findElement
    // has then consumed the item's end.
    if (!tansy::findElement(reader, u"cmd_item")) continue;
    for (std::u16string* field :
         {&description.keyword, &description.path, &description.args, &description.comment}) {
      field->clear();
    }
    readCommandAttributes(reader, description);
    reader.skipElement();  // the rest of cmd_item
    reader.skipElement();  // the rest of item
    attacher.add(text, stamp, description);
  }
}

}  // namespace

void readXmlExchangeFile(tansy::InputStream& in, FilterDatabase& database,
                         const CommandsAlongside& alongside) {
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
  std::vector<Command> commands = readCommands(reader);
  // Into a database of its own, so that a failure leaves the caller's as it
  // was.
  FilterDatabase read;
  UsageAttacher attacher(read, std::move(commands), MatchRule::AllFields, alongside);
  if (tansy::findElement(reader, u"History")) {
    readHistory(reader, attacher);
    reader.skipElement();  // the rest of CmdDB
  }
  attacher.finish();
  database = std::move(read);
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
    xml.attribute(u"count",
                  tansy::uintToText(boost::numeric_cast<std::uint32_t>(database.commands.size())));
    xml.closeStartTag();
    for (const Command& c : database.commands) {
      xml.startElement(u"item");
      writeCommandAttributes(xml, c);
      xml.closeStartTag();
      xml.endElement(u"item");
    }
    xml.endElement(u"Command");

    xml.startElement(u"History");
    xml.attribute(u"count",
                  tansy::uintToText(boost::numeric_cast<std::uint32_t>(database.history.size())));
    xml.closeStartTag();
    for (const ListedUsage& h : database.history) {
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
