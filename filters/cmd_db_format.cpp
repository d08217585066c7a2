#include "filters/cmd_db_format.h"

#include <string>
#include <utility>
#include <vector>

#include "utility/exception.h"
#include "utility/file/time_stamp.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/ansi_encoder.h"
#include "utility/xml/xml_reader.h"
#include "utility/xml/xml_writer.h"

namespace {

// A time attribute as far as it reads; fields it does not reach stay zero.
tansy::TimeStamp parseTime(const std::u16string& text) {
  tansy::DateTime time;
  tansy::parseDateTime(text, time);
  return tansy::timeStampFromUtc(time);
}

void replaceWhitespace(std::u16string& text) {
  for (char16_t& c : text) {
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  }
}

// The item element has just been opened by name.
Command readCommandItem(tansy::XmlReader& reader) {
  Command command;
  std::u16string name;
  while (reader.readAttributeName(name)) {
    if (name == u"keyword") {
      reader.readAttributeValue(command.keyword);
    } else if (name == u"path") {
      reader.readAttributeValue(command.path);
    } else if (name == u"args") {
      reader.readAttributeValue(command.args);
    } else {
      reader.skipAttributeValue();
    }
  }
  // The first text is the comment; nextText() false means the item has
  // ended already.
  if (reader.nextText()) {
    reader.readText(command.comment);
    replaceWhitespace(command.comment);
    reader.skipElement();
  }
  return command;
}

PendingHistoryEntry readHistoryItem(tansy::XmlReader& reader) {
  PendingHistoryEntry entry;
  std::u16string name;
  std::u16string value;
  bool hasTime = false;
  std::u16string date;
  bool hasDate = false;
  while (reader.readAttributeName(name)) {
    if (name == u"keyword") {
      reader.readAttributeValue(entry.text);
    } else if (name == u"command") {
      reader.readAttributeValue(entry.command.keyword);
    } else if (name == u"time") {
      reader.readAttributeValue(value);
      entry.time = parseTime(value);
      hasTime = true;
    } else if (name == u"date") {
      reader.readAttributeValue(date);
      hasDate = true;
    } else {
      reader.skipAttributeValue();
    }
  }
  if (!hasTime && hasDate) entry.time = parseTime(date);
  reader.skipElement();
  return entry;
}

// The list element has just been opened by name; its attributes are unread.
template <class Item, class ReadItem>
void readList(tansy::XmlReader& reader, std::vector<Item>& items, ReadItem readItem) {
  reader.skipAttributes();
  std::u16string name;
  while (reader.nextElement()) {
    reader.readElementName(name);
    if (name == u"item") {
      items.push_back(readItem(reader));
    } else {
      reader.skipAttributes();
      reader.skipElement();
    }
  }
}

}  // namespace

void readCmdDbFile(tansy::InputStream& in, FilterDatabase& database) {
  tansy::AnsiDecoder text(in);
  tansy::XmlReader reader(text);
  if (!tansy::findElement(reader, u"CmdDB")) throw tansy::Exception(tansy::ErrorKind::BadFormat, u"");
  reader.skipAttributes();

  std::vector<Command> commands;
  std::vector<PendingHistoryEntry> history;
  std::u16string name;
  while (reader.nextElement()) {
    reader.readElementName(name);
    if (name == u"command") {
      readList(reader, commands, readCommandItem);
    } else if (name == u"history") {
      readList(reader, history, readHistoryItem);
    } else {
      reader.skipAttributes();
      reader.skipElement();
    }
  }
  buildDatabase(database, std::move(commands), std::move(history), MatchRule::Keyword);
}

void writeCmdDbFile(const FilterDatabase& database, tansy::OutputStream& out) {
  tansy::AnsiEncoder encoder(out);
  {
    tansy::XmlWriter xml(encoder);
    xml.startElement(u"CmdDB");
    xml.closeStartTag();
    xml.startElement(u"command");
    xml.closeStartTag();
    for (const Command& c : database.commands) {
      xml.startElement(u"item");
      xml.attribute(u"keyword", c.keyword);
      xml.attribute(u"path", c.path);
      xml.attribute(u"args", c.args);
      xml.closeStartTag();
      xml.text(c.comment);
      xml.endElement(u"item");
    }
    xml.endElement(u"command");
    xml.startElement(u"history");
    xml.closeStartTag();
    for (const FilterHistoryEntry& h : database.history) {
      xml.startElement(u"item");
      xml.attribute(u"keyword", h.text);
      xml.attribute(u"command", database.commands.at(h.command).keyword);
      xml.attribute(u"date", tansy::dateTimeText(tansy::toDateTime(h.time)));
      xml.closeEmptyElement();
    }
    xml.endElement(u"history");
    xml.endElement(u"CmdDB");
    xml.flush();
  }
}
