// The open database of the keyword manager and everything that moves it
// between memory and files: open, save, save as, the recent files, the
// current file and format, and the save that runs when the program ends.
// The window shows what happens through DocumentView, so all of it runs
// (and is tested) without a window.
//
// Data safety: a load parses into a fresh database and replaces the open
// one only when it succeeded, so a failed load keeps the old database with
// the user's edits; a save converts completely in memory and then replaces
// the file in one step, so a failed save leaves the old file as it was.
#ifndef RUVO_KEYWORD_MANAGER_CORE_MANAGER_DOCUMENT_H
#define RUVO_KEYWORD_MANAGER_CORE_MANAGER_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_manager/core/app_cmd_line.h"
#include "keyword_manager/core/command_store.h"
#include "filters/host/data_type.h"
#include "keyword_manager/core/file_history.h"
#include "filters/host/manager.h"
#include "utility/file/file_entry.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

// What the file dialogs are asked: the formats to offer (the dialog's type
// list), the one selected at first, and the file name to start with.
struct FileDialogRequest {
  std::vector<const db_filter::DataType*> types;
  std::size_t selectedType = 0;
  std::u16string initialPath;
};

struct FileChoice {
  std::u16string path;
  std::size_t typeIndex = 0;  // into FileDialogRequest::types
};

// The window, as the document needs it. Called on the window thread.
class DocumentView {
 public:
  // Writes the row being edited back to the database.
  virtual void commit() = 0;
  // Drops every row: the database is about to be replaced.
  virtual void releaseRows() = 0;
  // Rebuilds the list from the database.
  virtual void fill() = 0;
  virtual void showStatus(const std::u16string& text) = 0;
  // A message box owned by the main window, then the same text in the
  // status bar.
  virtual void showFailure(const std::u16string& text) = 0;
  // The recent-files menu must be built anew.
  virtual void recentFilesChanged() = 0;
  // None when the user cancelled.
  virtual std::optional<FileChoice> chooseFileToOpen(const FileDialogRequest& request) = 0;
  virtual std::optional<FileChoice> chooseFileToSave(const FileDialogRequest& request) = 0;

 protected:
  ~DocumentView() = default;
};

// Where and how the database is saved when the program ends; armed by the
// command line.
struct AutosaveTarget {
  bool armed = false;
  bool toStandardOutput = false;
  std::u16string path;
  const db_filter::DataType* type = nullptr;
};

class ManagerDocument {
 public:
  // The file-system seam: an entry for a path (a PathEntry unless a test
  // hands in its own), for reading and for the safe save.
  using EntryMaker = std::function<std::unique_ptr<tansy::FileEntry>(const std::u16string&)>;
  // The date text of the completion messages; the current local time unless
  // a test hands in its own.
  using DateText = std::function<std::u16string()>;
  // The process's standard streams, asked for only when the command line
  // names them.
  using InputOpener = std::function<std::unique_ptr<tansy::InputStream>()>;
  using OutputOpener = std::function<std::unique_ptr<tansy::OutputStream>()>;

  ManagerDocument(const db_filter::Manager& filters, FileHistory& history, DocumentView& view,
                  EntryMaker makeEntry = {}, DateText dateText = {});
  ManagerDocument(const ManagerDocument&) = delete;
  ManagerDocument& operator=(const ManagerDocument&) = delete;

  CommandStore& database() { return database_; }
  const db_filter::Manager& filters() const { return filters_; }
  FileHistory& history() { return history_; }
  const std::u16string& currentPath() const { return currentPath_; }
  // None when the open data has no file format to go back to.
  const db_filter::DataType* currentType() const { return currentType_; }
  AutosaveTarget& autosave() { return autosave_; }
  // Whether the database changed since it was last loaded, saved or made
  // new: what a close without an armed autosave would lose.
  bool modified() const { return database_.changes() != savedChanges_; }

  // After the window is shown, before the message loop: the command line's
  // load (from a file, or from standardInput, the process's standard input
  // unless a test hands in its own) and the close-time save it arms; then
  // the list is filled, also after a failure. Failures go to the status bar,
  // and end the steps that follow them: a bad command line before anything
  // is loaded, a failed load before the autosave is armed. An autosave is
  // refused as a bad command line when its format cannot be written, before
  // the user edits anything; that refusal is also shown in a box.
  void startUp(std::u16string_view commandLine, const InputOpener& standardInput = {});

  // Menu commands.
  void newDatabase();
  void open();
  // True when the database was written; false when the save failed (shown)
  // or the dialog was cancelled.
  bool save();
  bool saveAs();
  // The i-th newest recent file; nothing for a position the menu does not
  // show.
  void openRecent(std::size_t i);
  // Every usage of the database goes, the commands stay; the change reaches
  // a file only when the database is saved. The window asks first.
  void deleteAllHistory();
  static constexpr char16_t kDeleteHistoryQuestion[] = u"全ての履歴を削除します。よろしいですか？";
  static constexpr char16_t kDeleteHistoryCaption[] = u"確認";

  // The procedures behind them, also for drag and drop and the command line.
  // True on success; a failure has been shown.
  bool loadStrict(const std::u16string& path, const db_filter::DataType& type);
  bool loadWithDetection(const std::u16string& path, const db_filter::DataType* preferred);
  bool saveToFile(const std::u16string& path, const db_filter::DataType& type);
  bool saveToStandardOutput(const db_filter::DataType& type, tansy::OutputStream& out);
  // The close-time save, when armed; standardOutput (the process's own
  // unless a test hands in its own) is asked for only when the target is
  // the standard output.
  void runAutosave(const OutputOpener& standardOutput = {});

  // The filter text of both file dialogs: per format its name, "(", its
  // patterns joined with ";", ")", a NUL, the patterns again, a NUL; one more
  // NUL at the end.
  static std::u16string dialogFilterText(const std::vector<const db_filter::DataType*>& types);

 private:
  using Loader =
      std::function<void(tansy::InputStream&, std::u16string_view, db_filter::CommandListSink&)>;
  bool load(const std::u16string& path, const Loader& loader);
  // Reads into a fresh database that then takes the open one's place; the
  // format read. Throws, leaving the open database as it was.
  const db_filter::DataType* replaceDatabase(tansy::InputStream& in, std::u16string_view name,
                                             const Loader& loader);
  void loadFromCommandLine(const AppCmdLine& line, const InputOpener& standardInput);
  void armAutosave(const AppCmdLine& line, const db_filter::DataType* loaded);
  void addToHistory();

  const db_filter::Manager& filters_;
  FileHistory& history_;
  DocumentView& view_;
  EntryMaker makeEntry_;
  DateText dateText_;
  CommandStore database_;
  std::u16string currentPath_;
  const db_filter::DataType* currentType_ = nullptr;
  AutosaveTarget autosave_;
  // The database's change count when it was last loaded, saved or made new.
  std::uint64_t savedChanges_ = 0;
};

// The current local time as "2003/07/05 09:03:00".
std::u16string localDateText();

#endif
