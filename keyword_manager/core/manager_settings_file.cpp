#include "keyword_manager/core/manager_settings_file.h"

#include <utility>

#include "keyword_manager/core/number_text.h"
#include "utility/exception.h"
#include "utility/file/broken_copy.h"
#include "utility/file/file_entry.h"
#include "utility/file/file_replace.h"
#include "utility/file/path.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"
#include "utility/stream/utf16_stream.h"
#include "utility/text/value_conversion.h"
#include "utility/xml/xml_reader.h"
#include "utility/xml/xml_writer.h"

namespace {

// The file's element and attribute names.
constexpr char16_t kRoot[] = u"AppInfo";
constexpr char16_t kAppName[] = u"app_name";
constexpr char16_t kAppVersion[] = u"app_version";
constexpr char16_t kHistory[] = u"History";
constexpr char16_t kMaxHistoryCount[] = u"maxHistoryCount";
constexpr char16_t kMaxMenuCount[] = u"maxMenuCount";
constexpr char16_t kItem[] = u"item";
constexpr char16_t kPath[] = u"path";
constexpr char16_t kTypeVersion[] = u"type_version";
constexpr char16_t kTypeName[] = u"type_name";
constexpr char16_t kForm[] = u"MainFormInfo";
constexpr char16_t kFormSize[] = u"FormSize";
constexpr char16_t kWidth[] = u"x";
constexpr char16_t kHeight[] = u"y";
constexpr char16_t kColumns[] = u"ListColumnSize";
constexpr char16_t kShowToolBar[] = u"ShowToolBar";
constexpr char16_t kShowStatusBar[] = u"ShowStatusBar";
constexpr char16_t kValue[] = u"value";
// The column elements in the order the writer puts them.
constexpr const char16_t* kColumnNames[4] = {u"keyword", u"path", u"args", u"comment"};

// The program's name and version as the file has always carried them.
constexpr char16_t kAppNameText[] = u"RuvoCmdEdit";
constexpr char16_t kAppVersionText[] = u"1.0";

std::int32_t MainFormInfo::*const kColumnFields[4] = {
    &MainFormInfo::keywordColumn, &MainFormInfo::pathColumn, &MainFormInfo::argsColumn,
    &MainFormInfo::commentColumn};

class SettingsDocumentReader {
 public:
  SettingsDocumentReader(tansy::XmlReader& xml, ManagerSettings& settings)
      : xml_(xml), settings_(settings) {}

  // The children of the open root element.
  void readRoot() {
    xml_.skipAttributes();
    while (xml_.nextElement()) {
      xml_.readElementName(name_);
      if (name_ == kHistory) {
        readHistory();
      } else if (name_ == kForm) {
        readForm();
      } else {
        skipRest();
      }
    }
  }

 private:
  void skipRest() {
    xml_.skipAttributes();
    xml_.skipElement();
  }

  // Reads attribute names up to `wanted`: true with its value in value_ and
  // the start tag still open; false when the start tag ended without it.
  bool findAttribute(std::u16string_view wanted) {
    while (xml_.readAttributeName(name_)) {
      if (name_ == wanted) {
        xml_.readAttributeValue(value_);
        return true;
      }
      xml_.skipAttributeValue();
    }
    return false;
  }

  // The element's "value" attribute, then the rest of the element skipped.
  bool readValueElement() {
    const bool found = findAttribute(kValue);
    if (found) xml_.skipAttributes();
    xml_.skipElement();
    return found;
  }

  void readHistory() {
    FileHistory& history = settings_.history;
    while (xml_.readAttributeName(name_)) {
      if (name_ == kMaxHistoryCount) {
        xml_.readAttributeValue(value_);
        history.maxHistoryCount = truncatedDecimal(value_);
      } else if (name_ == kMaxMenuCount) {
        xml_.readAttributeValue(value_);
        history.maxMenuCount = truncatedDecimal(value_);
      } else {
        xml_.skipAttributeValue();
      }
    }
    while (xml_.nextElement()) {
      xml_.readElementName(name_);
      if (name_ != kItem) {
        skipRest();
        continue;
      }
      FileHistoryItem item;
      while (xml_.readAttributeName(name_)) {
        if (name_ == kPath) {
          xml_.readAttributeValue(item.path);
        } else if (name_ == kTypeVersion) {
          xml_.readAttributeValue(value_);
          item.type_version = runtimeHexadecimal(value_);
        } else if (name_ == kTypeName) {
          xml_.readAttributeValue(item.type_name);
        } else {
          xml_.skipAttributeValue();
        }
      }
      xml_.skipElement();
      // In the file's order, oldest first; no limit while reading.
      history.items.push_back(std::move(item));
    }
  }

  void readForm() {
    MainFormInfo& form = settings_.form;
    xml_.skipAttributes();
    while (xml_.nextElement()) {
      xml_.readElementName(name_);
      if (name_ == kFormSize) {
        readFormSize(form);
      } else if (name_ == kColumns) {
        readColumns(form);
      } else if (name_ == kShowToolBar) {
        if (readValueElement()) tansy::textToBool(value_, form.showToolBar);
      } else if (name_ == kShowStatusBar) {
        if (readValueElement()) tansy::textToBool(value_, form.showStatusBar);
      } else {
        skipRest();
      }
    }
  }

  // "y" is looked for after "x" only: without "x" neither changes.
  void readFormSize(MainFormInfo& form) {
    if (findAttribute(kWidth)) {
      form.width = runtimeDecimal(value_);
      if (findAttribute(kHeight)) {
        form.height = runtimeDecimal(value_);
        xml_.skipAttributes();
      }
    }
    xml_.skipElement();
  }

  void readColumns(MainFormInfo& form) {
    xml_.skipAttributes();
    while (xml_.nextElement()) {
      xml_.readElementName(name_);
      int column = -1;
      for (int i = 0; i < 4; ++i) {
        if (name_ == kColumnNames[i]) column = i;
      }
      if (column < 0) {
        skipRest();
        continue;
      }
      if (readValueElement()) form.*kColumnFields[column] = runtimeDecimal(value_);
    }
  }

  tansy::XmlReader& xml_;
  ManagerSettings& settings_;
  std::u16string name_;
  std::u16string value_;
};

class SettingsDocumentWriter {
 public:
  explicit SettingsDocumentWriter(tansy::XmlWriter& xml) : xml_(xml) {}

  void write(const ManagerSettings& settings) {
    xml_.startElement(kRoot);
    xml_.attribute(kAppName, kAppNameText);
    xml_.attribute(kAppVersion, kAppVersionText);
    xml_.closeStartTag();
    history(settings.history);
    form(settings.form);
    xml_.endElement(kRoot);
  }

 private:
  void history(const FileHistory& history) {
    xml_.startElement(kHistory);
    xml_.attribute(kMaxHistoryCount, tansy::uintToText(history.maxHistoryCount, 10));
    xml_.attribute(kMaxMenuCount, tansy::uintToText(history.maxMenuCount, 10));
    xml_.closeStartTag();
    for (const FileHistoryItem& item : history.items) {
      xml_.startElement(kItem);
      xml_.attribute(kPath, item.path);
      xml_.attribute(kTypeVersion, tansy::uintToText(item.type_version, 16));
      xml_.attribute(kTypeName, item.type_name);
      xml_.closeEmptyElement();
    }
    xml_.endElement(kHistory);
  }

  void form(const MainFormInfo& form) {
    xml_.startElement(kForm);
    xml_.closeStartTag();
    xml_.startElement(kFormSize);
    xml_.attribute(kWidth, tansy::intToText(form.width, 10));
    xml_.attribute(kHeight, tansy::intToText(form.height, 10));
    xml_.closeEmptyElement();
    xml_.startElement(kColumns);
    xml_.closeStartTag();
    for (int i = 0; i < 4; ++i)
      valueElement(kColumnNames[i], tansy::intToText(form.*kColumnFields[i], 10));
    xml_.endElement(kColumns);
    valueElement(kShowToolBar, tansy::boolToText(form.showToolBar));
    valueElement(kShowStatusBar, tansy::boolToText(form.showStatusBar));
    xml_.endElement(kForm);
  }

  void valueElement(std::u16string_view name, const std::u16string& value) {
    xml_.startElement(name);
    xml_.attribute(kValue, value);
    xml_.closeEmptyElement();
  }

  tansy::XmlWriter& xml_;
};

}  // namespace

bool readManagerSettings(tansy::InputStream& bytes, ManagerSettings& settings) {
  tansy::LookaheadReader source(bytes);
  tansy::skipByteOrderMark(source);
  tansy::XmlReader xml(source);
  if (!tansy::findElement(xml, kRoot)) return false;
  SettingsDocumentReader(xml, settings).readRoot();
  return true;
}

void writeManagerSettings(tansy::OutputStream& out, const ManagerSettings& settings) {
  tansy::Utf16Writer text(out);
  tansy::XmlWriter xml(text, u"");
  SettingsDocumentWriter(xml).write(settings);
  xml.flush();
}

std::string managerSettingsBytes(const ManagerSettings& settings) {
  tansy::MemoryOutputStream out;
  writeManagerSettings(out, settings);
  return out.bytes();
}

ManagerSettingsFile::ManagerSettingsFile(std::u16string folder, Reporter report, Clock clock)
    : folder_(std::move(folder)), report_(std::move(report)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return tansy::currentTimeStamp(); };
}

std::u16string ManagerSettingsFile::path() const {
  return tansy::joinPath(folder_, kManagerSettingsFileName);
}

std::u16string ManagerSettingsFile::readErrorText(const std::u16string& message) {
  return u"アプリケーション設定フィアルの読み込み中にエラーが発生しました。\nエラー内容\n\n--------"
         u"--\n" +
         message + u"\n----------\n\n設定は規定値が使用されることになります。";
}

void ManagerSettingsFile::read(ManagerSettings& settings) {
  damaged_ = false;
  const tansy::PathEntry entry(path());
  if (!entry.isFile()) return;
  try {
    const std::unique_ptr<tansy::InputStream> in = entry.openForRead();
    // A file without the settings is no settings file of ours: left out
    // without a word, but kept when the write replaces it.
    damaged_ = !readManagerSettings(*in, settings);
  } catch (const tansy::Exception& e) {
    damaged_ = true;
    if (report_) report_(readErrorText(e.message()));
    // The window opens with its default size, columns and bars; the
    // recent files keep what was read.
    settings.form = MainFormInfo{};
  }
}

void ManagerSettingsFile::write(const ManagerSettings& settings) {
  try {
    const tansy::PathEntry folder(folder_);
    if (!folder.isDirectory()) folder.createDirectories();
    if (damaged_) {
      const tansy::PathEntry old(path());
      if (old.isFile()) brokenCopy_ = tansy::copyAsBroken(old, clock_());
      damaged_ = false;
    }
    tansy::replaceFileContent(tansy::PathEntry(path()), managerSettingsBytes(settings));
  } catch (const tansy::Exception&) {
    // Not reported: the window closes all the same.
  }
}
