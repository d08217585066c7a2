#include "launcher/core/settings/settings_writer.h"

#include <cstdint>
#include <string_view>

#include "utility/file/file_replace.h"
#include "launcher/core/settings/settings_keys.h"
#include "utility/file/file_entry.h"
#include "utility/stream/memory_stream.h"
#include "utility/stream/utf16_stream.h"
#include "utility/text/value_conversion.h"
#include "utility/xml/xml_writer.h"

namespace {

namespace keys = settings_keys;

class SettingsDocumentWriter {
 public:
  explicit SettingsDocumentWriter(tansy::XmlWriter& xml) : xml_(xml) {}

  void write(const AppSetting& s) {
    xml_.startElement(keys::root);
    xml_.closeStartTag();
    number(keys::maxResult, s.maxResult);
    number(keys::explorerMode_MaxDepth, static_cast<std::uint32_t>(s.explorerMode_MaxDepth));
    number(keys::explorerMode_MaxMemory, s.explorerMode_MaxMemory);
    flag(keys::hotkeyEnable, s.hotkeyEnable);
    xml_.startElement(keys::keys[keys::hotkeyId]);
    strokeAttributes(s.hotkeyId);
    xml_.closeEmptyElement();
    flag(keys::keyCustomizeEnable, s.keyCustomizeEnable);
    bindingList(s.keyCustomize);
    flag(keys::showTaskIcon, s.showTaskIcon);
    flag(keys::noLoadIcon_SuspendDisk, s.noLoadIcon_SuspendDisk);
    flag(keys::autoSave_Enable_ExecuteCommand, s.autoSave_Enable_ExecuteCommand);
    flag(keys::autoSave_Enable_AddCommand, s.autoSave_Enable_AddCommand);
    flag(keys::autoSave_Enable_Time, s.autoSave_Enable_Time);
    number(keys::autoSave_Time, s.autoSave_Time);
    rectangle(s.windowPosition);
    xml_.endElement(keys::root);
  }

 private:
  void number(keys::Key key, std::uint32_t value) { scalar(key, tansy::uintToText(value, 10)); }
  void flag(keys::Key key, bool value) { scalar(key, tansy::boolToText(value)); }

  void scalar(keys::Key key, const std::u16string& text) {
    xml_.startElement(keys::keys[key]);
    xml_.attribute(keys::value, text);
    xml_.closeEmptyElement();
  }

  void strokeAttributes(const KeyStroke& key) {
    xml_.attribute(keys::strokeAttributes[keys::keyCode], tansy::uintToText(key.keyCode, 10));
    xml_.attribute(keys::strokeAttributes[keys::modShift], tansy::boolToText(key.modShift));
    xml_.attribute(keys::strokeAttributes[keys::modAlt], tansy::boolToText(key.modAlt));
    xml_.attribute(keys::strokeAttributes[keys::modCtrl], tansy::boolToText(key.modCtrl));
    xml_.attribute(keys::strokeAttributes[keys::modWin], tansy::boolToText(key.modWin));
  }

  // An empty list comes out as a start tag right followed by its end tag.
  void bindingList(const std::vector<KeyBinding>& list) {
    xml_.startElement(keys::keys[keys::keyCustomize]);
    xml_.closeStartTag();
    for (const KeyBinding& binding : list) {
      xml_.startElement(keys::item);
      strokeAttributes(binding.key);
      xml_.attribute(keys::strokeAttributes[keys::opType], operationName(binding.opType));
      xml_.closeEmptyElement();
    }
    xml_.endElement(keys::keys[keys::keyCustomize]);
  }

  void rectangle(const SettingRect& r) {
    xml_.startElement(keys::keys[keys::windowPosition]);
    const std::int32_t corners[4] = {r.x1, r.y1, r.x2, r.y2};
    for (std::size_t i = 0; i < 4; ++i)
      xml_.attribute(keys::corners[i], tansy::intToText(corners[i], 10));
    xml_.closeEmptyElement();
  }

  tansy::XmlWriter& xml_;
};

}  // namespace

void writeSettings(tansy::OutputStream& out, const AppSetting& setting) {
  tansy::Utf16Writer text(out);
  tansy::XmlWriter xml(text, u"");
  SettingsDocumentWriter(xml).write(setting);
  xml.flush();
}

std::string settingsBytes(const AppSetting& setting) {
  tansy::MemoryOutputStream out;
  writeSettings(out, setting);
  return out.bytes();
}

void saveSettingsFile(const std::u16string& path, const AppSetting& setting) {
  tansy::replaceFileContent(tansy::PathEntry(path), settingsBytes(setting));
}
