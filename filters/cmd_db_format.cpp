#include "filters/cmd_db_format.h"

#include <algorithm>
#include <cstdint>
#include <deque>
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

// Texts reused from item to item: the reader fills them, and each field
// takes an exact copy, so an item costs its fields and nothing more.
struct Scratch {
  std::u16string name;
  std::u16string value;
};

void readValue(tansy::XmlReader& reader, Scratch& scratch, std::u16string& field) {
  reader.readAttributeValue(scratch.value);
  field = std::u16string(scratch.value);  // constructed, so of exact capacity
}

// A usage as the file gives it. Its command is known by keyword only until
// every command has been read (a history element may come first).
struct ReadUsage {
  std::u16string text;
  std::u16string keyword;
  tansy::TimeStamp time = 0;
};

// The item element has just been opened by name.
void readCommandItem(tansy::XmlReader& reader, Scratch& scratch, Command& command) {
  while (reader.readAttributeName(scratch.name)) {
    if (scratch.name == u"keyword") {
      readValue(reader, scratch, command.keyword);
    } else if (scratch.name == u"path") {
      readValue(reader, scratch, command.path);
    } else if (scratch.name == u"args") {
      readValue(reader, scratch, command.args);
    } else {
      reader.skipAttributeValue();
    }
  }
  // The first text is the comment; nextText() false means the item has
  // ended already.
  if (reader.nextText()) {
    reader.readText(scratch.value);
    replaceWhitespace(scratch.value);
    command.comment = std::u16string(scratch.value);
    reader.skipElement();
  }
}

void readHistoryItem(tansy::XmlReader& reader, Scratch& scratch, ReadUsage& usage) {
  bool hasTime = false;
  bool hasDate = false;
  tansy::TimeStamp date = 0;
  while (reader.readAttributeName(scratch.name)) {
    if (scratch.name == u"keyword") {
      readValue(reader, scratch, usage.text);
    } else if (scratch.name == u"command") {
      readValue(reader, scratch, usage.keyword);
    } else if (scratch.name == u"time") {
      reader.readAttributeValue(scratch.value);
      usage.time = parseTime(scratch.value);
      hasTime = true;
    } else if (scratch.name == u"date") {
      reader.readAttributeValue(scratch.value);
      date = parseTime(scratch.value);
      hasDate = true;
    } else {
      reader.skipAttributeValue();
    }
  }
  if (!hasTime && hasDate) usage.time = date;
  reader.skipElement();
}

// The list element has just been opened by name; its attributes are unread.
// The items go into a deque: it grows without copying what it holds and
// without the spare half a doubling vector keeps.
template <class Item, class ReadItem>
void readList(tansy::XmlReader& reader, Scratch& scratch, std::deque<Item>& items,
              ReadItem readItem) {
  reader.skipAttributes();
  while (reader.nextElement()) {
    reader.readElementName(scratch.name);
    if (scratch.name == u"item") {
      items.emplace_back();
      readItem(reader, scratch, items.back());
    } else {
      reader.skipAttributes();
      reader.skipElement();
    }
  }
}

// buildDatabase's keyword rule through an attacher, so that no usage needs a
// whole command as its description (a history element may come before the
// commands, so the usages wait until all are read).
void attachHistory(UsageAttacher& attacher, std::deque<ReadUsage>& usages) {
  while (!usages.empty()) {
    const ReadUsage& usage = usages.front();
    attacher.addByKeyword(usage.text, usage.time, usage.keyword);
    usages.pop_front();
  }
  attacher.finish();
}

}  // namespace

void readCmdDbFile(tansy::InputStream& in, FilterDatabase& database,
                   const CommandsAlongside& alongside) {
  std::deque<Command> commands;
  std::deque<ReadUsage> history;
  {
    tansy::AnsiDecoder text(in);
    tansy::XmlReader reader(text);
    if (!tansy::findElement(reader, u"CmdDB"))
      throw tansy::Exception(tansy::ErrorKind::BadFormat, u"");
    reader.skipAttributes();

    Scratch scratch;
    while (reader.nextElement()) {
      reader.readElementName(scratch.name);
      if (scratch.name == u"command") {
        readList(reader, scratch, commands, readCommandItem);
      } else if (scratch.name == u"history") {
        readList(reader, scratch, history, readHistoryItem);
      } else {
        reader.skipAttributes();
        reader.skipElement();
      }
    }
  }
  UsageAttacher attacher(database, takeAll(commands), MatchRule::Keyword, alongside);
  attachHistory(attacher, history);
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
    for (const ListedUsage& h : database.history) {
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
