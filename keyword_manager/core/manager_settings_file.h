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
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

constexpr std::u16string_view kManagerSettingsFileName = u"RuvoCmdEdit_Setting.xml";

// The folder of the running program's executable, then "UserData/" and the
// logged-on user's name. Throws the tansy::Exception of executablePath() or
// userName().
std::u16string managerUserDataFolder();

// Reads a document (UTF-16LE, the byte order mark optional) into settings.
// Values go in as they are read, so after a failure the record holds what
// was read before it; a document without a top-level "AppInfo" changes
// nothing. Numbers convert as the C runtime converts them (text without
// digits gives 0); a flag whose text is neither "true" nor "false" stays as
// it was. Throws the XML reader's and the stream's tansy::Exception.
void readManagerSettings(tansy::InputStream& bytes, ManagerSettings& settings);

// The document: byte order mark, no XML declaration, one element per line,
// TAB indentation; "AppInfo" with "History" (its items oldest first) and
// "MainFormInfo". Flushes; stream errors pass through.
void writeManagerSettings(tansy::OutputStream& out, const ManagerSettings& settings);
std::string managerSettingsBytes(const ManagerSettings& settings);

// The store the window reads and writes through: the file in one folder.
class ManagerSettingsFile : public SettingsStore {
 public:
  // Shows the reading error's text to the user (a box without owner).
  using Reporter = std::function<void(const std::u16string& text)>;

  ManagerSettingsFile(std::u16string folder, Reporter report);

  const std::u16string& folder() const { return folder_; }
  std::u16string path() const;

  // A missing file leaves the defaults, silently. A file that cannot be
  // read, or not to its end, is reported; the window state then goes back
  // to its defaults while the recent files keep what was read.
  void read(ManagerSettings& settings) override;
  // Creates the folder (and what is missing above it) and replaces the
  // file in one step, so that a failed write leaves the old file. Failures
  // are not reported: the window goes all the same.
  void write(const ManagerSettings& settings) override;

  // The text of the reading error box, around the error's message.
  static std::u16string readErrorText(const std::u16string& message);

 private:
  std::u16string folder_;
  Reporter report_;
};

#endif
