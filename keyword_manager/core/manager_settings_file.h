// The keyword manager's settings file "RuvoCmdEdit_Setting.xml" in the user
// data folder ("UserData/" and the user's name beside the program): the
// recent files and the window state, UTF-16LE XML with the root "AppInfo".
// It is read once before the window is created and written once when the
// window closes; the launcher never reads it.
#ifndef RUVO_KEYWORD_MANAGER_CORE_MANAGER_SETTINGS_FILE_H
#define RUVO_KEYWORD_MANAGER_CORE_MANAGER_SETTINGS_FILE_H

#include <functional>
#include <string>
#include <string_view>

#include "keyword_manager/core/main_form_info.h"
#include "utility/file/time_stamp.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

constexpr std::u16string_view kManagerSettingsFileName = u"RuvoCmdEdit_Setting.xml";

// Reads a document (UTF-16LE, the byte order mark optional) into settings.
// Values go in as they are read, so after a failure the record holds what
// was read before it; a document without a top-level "AppInfo" changes
// nothing. Numbers convert as the C runtime converts them (text without
// digits gives 0); a flag whose text is neither "true" nor "false" stays as
// it was. False when the document holds no "AppInfo" (random bytes, another
// encoding, another program's file). Throws the XML reader's and the
// stream's tansy::Exception.
bool readManagerSettings(tansy::InputStream& bytes, ManagerSettings& settings);

// The document: byte order mark, no XML declaration, one element per line,
// TAB indentation; "AppInfo" with "History" (its items oldest first) and
// "MainFormInfo". Flushes; stream errors pass through.
void writeManagerSettings(tansy::OutputStream& out, const ManagerSettings& settings);
std::string managerSettingsBytes(const ManagerSettings& settings);

// The store the window reads and writes through: the file in one folder.
// A file that was there but did not read cleanly (damaged, cut short, in
// another encoding, not this program's) is not silently replaced by the
// defaults and whatever was read before the damage: the write copies it
// beside itself first, so that the recent files can still be recovered by
// hand.
class ManagerSettingsFile : public SettingsStore {
 public:
  // Shows the reading error's text to the user (a box without owner).
  using Reporter = std::function<void(const std::u16string& text)>;
  // The time of the broken copy's name; the current time unless a test
  // hands in its own.
  using Clock = std::function<tansy::TimeStamp()>;

  ManagerSettingsFile(std::u16string folder, Reporter report, Clock clock = {});

  const std::u16string& folder() const { return folder_; }
  std::u16string path() const;

  // A missing file leaves the defaults, silently. A file that cannot be
  // read, or not to its end, is reported; the window state then goes back
  // to its defaults while the recent files keep what was read.
  void read(ManagerSettings& settings) override;
  // Creates the folder (and what is missing above it) and replaces the
  // file in one step, so that a failed write leaves the old file; after a
  // read that did not read cleanly the old file is kept as its broken copy
  // first. Failures are not reported: the window goes all the same.
  void write(const ManagerSettings& settings) override;

  // The copy the last write made; empty if none.
  const std::u16string& brokenCopy() const { return brokenCopy_; }

  // The text of the reading error box, around the error's message.
  static std::u16string readErrorText(const std::u16string& message);

 private:
  std::u16string folder_;
  Reporter report_;
  Clock clock_;
  bool damaged_ = false;
  std::u16string brokenCopy_;
};

#endif
