#include "launcher/core/settings/settings_reader.h"

#include <cstdint>
#include <string_view>

#include "launcher/core/settings/settings_keys.h"
#include "launcher/core/settings/wrapping_search.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/utf16_stream.h"
#include "utility/text/value_conversion.h"
#include "utility/xml/xml_reader.h"

namespace {

namespace keys = settings_keys;

[[noreturn]] void throwFormatError() { throw tansy::Exception(tansy::ErrorKind::BadFormat, u""); }

std::uint32_t toUint(std::u16string_view text) {
  std::uint32_t value = 0;
  if (!tansy::textToUint(text, 10, value)) throwFormatError();
  return value;
}

std::int32_t toInt(std::u16string_view text) {
  std::int32_t value = 0;
  if (!tansy::textToInt(text, 10, value)) throwFormatError();
  return value;
}

bool toBool(std::u16string_view text) {
  bool value = false;
  if (!tansy::textToBool(text, value)) throwFormatError();
  return value;
}

// Reads the children of an open "AppSetting" element into the record.
class SettingsDocumentReader {
 public:
  SettingsDocumentReader(tansy::XmlReader& xml, AppSetting& setting)
      : xml_(xml), setting_(setting) {}

  void readKeys() {
    WrappingSearch search(keys::keys, keys::keyCount);
    while (xml_.nextElement()) {
      xml_.readElementName(name_);
      const std::size_t key = search.find(name_);
      if (key == WrappingSearch::notFound) {
        xml_.skipAttributes();
        xml_.skipElement();
        continue;
      }
      readKey(static_cast<keys::Key>(key));
    }
  }

 private:
  void readKey(keys::Key key) {
    switch (key) {
      case keys::hotkeyId:
        readStroke(setting_.hotkeyId, nullptr);
        xml_.skipElement();
        return;
      case keys::keyCustomize:
        readBindingList();
        return;
      case keys::windowPosition:
        readRectangle();
        xml_.skipElement();
        return;
      default:
        break;
    }
    if (readValueAttribute()) storeScalar(key, value_);
    xml_.skipElement();
  }

  // The first "value" attribute into value_; the start tag is consumed
  // either way.
  bool readValueAttribute() {
    while (xml_.readAttributeName(name_)) {
      if (name_ == keys::value) {
        xml_.readAttributeValue(value_);
        xml_.skipAttributes();
        return true;
      }
      xml_.skipAttributeValue();
    }
    return false;
  }

  void storeScalar(keys::Key key, std::u16string_view text) {
    switch (key) {
      case keys::maxResult:
        setting_.maxResult = toUint(text);
        break;
      case keys::explorerMode_MaxDepth:
        setting_.explorerMode_MaxDepth = static_cast<std::int32_t>(toUint(text));
        break;
      case keys::explorerMode_MaxMemory:
        setting_.explorerMode_MaxMemory = toUint(text);
        break;
      case keys::autoSave_Time:
        setting_.autoSave_Time = toUint(text);
        break;
      case keys::hotkeyEnable:
        setting_.hotkeyEnable = toBool(text);
        break;
      case keys::keyCustomizeEnable:
        setting_.keyCustomizeEnable = toBool(text);
        break;
      case keys::showTaskIcon:
        setting_.showTaskIcon = toBool(text);
        break;
      case keys::noLoadIcon_SuspendDisk:
        setting_.noLoadIcon_SuspendDisk = toBool(text);
        break;
      case keys::autoSave_Enable_ExecuteCommand:
        setting_.autoSave_Enable_ExecuteCommand = toBool(text);
        break;
      case keys::autoSave_Enable_AddCommand:
        setting_.autoSave_Enable_AddCommand = toBool(text);
        break;
      case keys::autoSave_Enable_Time:
        setting_.autoSave_Enable_Time = toBool(text);
        break;
      default:
        break;
    }
  }

  // The attributes of "hotkeyId" (op null) or "item"; unknown ones are
  // skipped, absent ones leave their field as it is. Consumes the start tag.
  void readStroke(KeyStroke& key, Operation* op) {
    WrappingSearch search(keys::strokeAttributes, op != nullptr ? keys::strokeAttributeCount
                                                                : keys::strokeAttributeCount - 1);
    while (xml_.readAttributeName(name_)) {
      const std::size_t attribute = search.find(name_);
      if (attribute == WrappingSearch::notFound) {
        xml_.skipAttributeValue();
        continue;
      }
      xml_.readAttributeValue(value_);
      switch (attribute) {
        case keys::keyCode:
          key.keyCode = toUint(value_);
          break;
        case keys::modShift:
          key.modShift = toBool(value_);
          break;
        case keys::modAlt:
          key.modAlt = toBool(value_);
          break;
        case keys::modCtrl:
          key.modCtrl = toBool(value_);
          break;
        case keys::modWin:
          key.modWin = toBool(value_);
          break;
        case keys::opType:
          if (!operationFromName(value_, *op)) throwFormatError();
          break;
      }
    }
  }

  // The list starts empty; every "item" child adds one binding, and a field
  // whose attribute is absent stays 0 (flags false, key code 0, operation
  // value 0). Consumes the element.
  void readBindingList() {
    xml_.skipAttributes();
    setting_.keyCustomize.clear();
    while (xml_.nextElement()) {
      xml_.readElementName(name_);
      if (name_ != keys::item) {
        xml_.skipAttributes();
        xml_.skipElement();
        continue;
      }
      KeyBinding binding;
      readStroke(binding.key, &binding.opType);
      xml_.skipElement();
      setting_.keyCustomize.push_back(binding);
    }
  }

  // x1, y1, x2 and y2, looked for in this order, each after the one before;
  // other attributes are skipped. The rectangle changes only when all four
  // are there, so a failed read cannot leave it half new. Consumes the start
  // tag.
  void readRectangle() {
    std::int32_t corners[4] = {};
    std::size_t found = 0;
    while (found < 4 && xml_.readAttributeName(name_)) {
      if (name_ == keys::corners[found]) {
        xml_.readAttributeValue(value_);
        corners[found++] = toInt(value_);
      } else {
        xml_.skipAttributeValue();
      }
    }
    if (found < 4) throwFormatError();
    xml_.skipAttributes();
    setting_.windowPosition = SettingRect{corners[0], corners[1], corners[2], corners[3]};
  }

  tansy::XmlReader& xml_;
  AppSetting& setting_;
  std::u16string name_;
  std::u16string value_;
};

}  // namespace

bool readSettings(tansy::InputStream& bytes, AppSetting& setting) {
  tansy::LookaheadReader source(bytes);
  tansy::skipByteOrderMark(source);
  tansy::XmlReader xml(source);
  if (!tansy::findElement(xml, keys::root)) return false;
  xml.skipAttributes();
  SettingsDocumentReader(xml, setting).readKeys();
  return true;
}

SettingsFileState readSettingsFile(const std::u16string& path, AppSetting& setting) {
  const tansy::PathEntry entry(path);
  if (!entry.isFile()) return SettingsFileState::missing;
  const auto bytes = entry.openForRead();
  return readSettings(*bytes, setting) ? SettingsFileState::read
                                       : SettingsFileState::withoutSettings;
}

bool loadSettingsFile(const std::u16string& path, AppSetting& setting) {
  return readSettingsFile(path, setting) != SettingsFileState::missing;
}
