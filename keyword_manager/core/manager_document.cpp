#include "keyword_manager/core/manager_document.h"

#include <ctime>
#include <utility>

#include "keyword_manager/core/document_messages.h"
#include "utility/exception.h"
#include "utility/file/file_replace.h"
#include "utility/file/path.h"
#include "utility/file/time_stamp.h"
#include "utility/stream/std_stream.h"
#include "utility/text/quoted.h"

std::u16string localDateText() {
  const std::time_t now = std::time(nullptr);
  // The window thread is the program's only thread.
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return tansy::dateTimeText(tansy::toDateTime(tansy::currentTimeStamp()));
  tansy::DateTime time;
  time.year = local->tm_year + 1900;
  time.month = local->tm_mon + 1;
  time.day = local->tm_mday;
  time.hour = local->tm_hour;
  time.minute = local->tm_min;
  time.second = local->tm_sec;
  return tansy::dateTimeText(time);
}

ManagerDocument::ManagerDocument(const db_filter::Manager& filters, FileHistory& history,
                                 DocumentView& view, EntryMaker makeEntry, DateText dateText)
    : filters_(filters),
      history_(history),
      view_(view),
      makeEntry_(
          makeEntry
              ? std::move(makeEntry)
              : EntryMaker([](const std::u16string& path) -> std::unique_ptr<tansy::FileEntry> {
                  return std::make_unique<tansy::PathEntry>(path);
                })),
      dateText_(dateText ? std::move(dateText) : DateText(localDateText)) {}

void ManagerDocument::startUp(std::u16string_view commandLine, const InputOpener& standardInput) {
  autosave_ = AutosaveTarget{};
  try {
    const AppCmdLine line = AppCmdLine::parse(commandLine);
    const db_filter::DataType* loaded = nullptr;
    if (line.load_stdin || !line.load_path.empty()) {
      loadFromCommandLine(line, standardInput);
      loaded = currentType_;
    }
    if (line.autosave) {
      try {
        armAutosave(line, loaded);
      } catch (const AppCmdLine::BadCmdLineException& e) {
        // The caller counts on the data being written when the window
        // closes; a line in the status bar, which the next message
        // replaces, is too easily missed before the edits begin.
        view_.showFailure(document_message::badCommandLine(e.message()));
      }
    }
  } catch (const AppCmdLine::BadCmdLineException& e) {
    view_.showStatus(document_message::badCommandLine(e.message()));
  } catch (...) {
    view_.showStatus(document_message::startUpLoadFailed(tansy::currentExceptionMessage()));
  }
  view_.fill();
}

void ManagerDocument::loadFromCommandLine(const AppCmdLine& line,
                                          const InputOpener& standardInput) {
  const auto& types = filters_.loadList();
  const db_filter::DataType* type = &filters_.allFormats();
  if (line.load_type_version != AppCmdLine::kNoVersion) {
    type = db_filter::Manager::find(types, line.load_type_version, line.load_type_name);
  } else if (!line.load_type_name.empty()) {
    type = db_filter::Manager::findByName(types, line.load_type_name);
  }
  if (type == nullptr) throw AppCmdLine::BadCmdLineException(AppCmdLine::kUnsupportedLoadTypeText);

  view_.commit();
  std::unique_ptr<tansy::InputStream> in;
  if (line.load_stdin) {
    in = standardInput ? standardInput() : std::make_unique<tansy::StdInputStream>();
  } else {
    in = makeEntry_(line.load_path)->openForRead();
  }
  // Standard input has no name to match the formats' patterns against.
  const std::u16string name = line.load_stdin ? std::u16string() : tansy::namePart(line.load_path);
  const db_filter::DataType* loaded =
      replaceDatabase(*in, name,
                      [this, type](tansy::InputStream& input, std::u16string_view n,
                                   db_filter::CommandListSink& sink) {
                        filters_.loadStrict(input, *type, n, sink);
                      });
  currentType_ = filters_.savableAs(loaded);
  savedChanges_ = database_.changes();
  if (line.load_stdin) {
    view_.showStatus(u"標準出力からのデータの読み込みが完了しました。");
    return;
  }
  currentPath_ = line.load_path;
  addToHistory();
  view_.showStatus(tansy::quoted(line.load_path) + u" の読み込みが完了しました。");
}

void ManagerDocument::armAutosave(const AppCmdLine& line, const db_filter::DataType* loaded) {
  const auto& types = filters_.saveList();
  // By default the format the data came in, as it is written back (a
  // repaired native file as the native format); none for a format that can
  // only be read, whose save could only fail when the window closes.
  const db_filter::DataType* type = loaded;
  if (line.save_type_version != AppCmdLine::kNoVersion) {
    type = db_filter::Manager::find(types, line.save_type_version, line.save_type_name);
  } else if (!line.save_type_name.empty()) {
    type = db_filter::Manager::findByName(types, line.save_type_name);
  }
  if (type == nullptr) throw AppCmdLine::BadCmdLineException(AppCmdLine::kUnsupportedSaveTypeText);
  autosave_ = AutosaveTarget{true, line.save_stdout, line.save_path, type};
}

void ManagerDocument::newDatabase() {
  view_.commit();
  view_.releaseRows();
  database_.clear();
  savedChanges_ = database_.changes();
  view_.fill();
  currentPath_.clear();
  currentType_ = nullptr;
}

void ManagerDocument::open() {
  const auto& types = filters_.loadList();
  FileDialogRequest request;
  request.types = types;
  // Without a current format of the list: the all-formats entry, its last.
  request.selectedType =
      db_filter::Manager::indexOf(types, currentType_).value_or(types.size() - 1);
  request.initialPath = currentPath_;
  const std::optional<FileChoice> choice = view_.chooseFileToOpen(request);
  if (!choice || choice->typeIndex >= types.size()) return;
  loadStrict(choice->path, *types[choice->typeIndex]);
}

bool ManagerDocument::save() {
  if (!currentPath_.empty() && currentType_ != nullptr)
    return saveToFile(currentPath_, *currentType_);
  return saveAs();
}

bool ManagerDocument::saveAs() {
  const auto& types = filters_.saveList();
  FileDialogRequest request;
  request.types = types;
  request.selectedType =
      db_filter::Manager::indexOf(types, currentType_)
          .value_or(db_filter::Manager::indexOf(types, &filters_.native()).value_or(0));
  request.initialPath = currentPath_;
  const std::optional<FileChoice> choice = view_.chooseFileToSave(request);
  if (!choice || choice->typeIndex >= types.size()) return false;
  return saveToFile(choice->path, *types[choice->typeIndex]);
}

void ManagerDocument::openRecent(std::size_t i) {
  const FileHistoryItem* item = history_.menuItem(i);
  if (item == nullptr) return;
  // The history changes while the file loads.
  const FileHistoryItem chosen = *item;
  const db_filter::DataType* preferred =
      db_filter::Manager::find(filters_.loadList(), chosen.type_version, chosen.type_name);
  loadWithDetection(chosen.path, preferred);
}

void ManagerDocument::deleteAllHistory() {
  database_.clearHistory();
  view_.showStatus(u"全ての履歴を削除しました。");
}

bool ManagerDocument::loadStrict(const std::u16string& path, const db_filter::DataType& type) {
  return load(path, [this, &type](tansy::InputStream& in, std::u16string_view name,
                                  db_filter::CommandListSink& sink) {
    filters_.loadStrict(in, type, name, sink);
  });
}

bool ManagerDocument::loadWithDetection(const std::u16string& path,
                                        const db_filter::DataType* preferred) {
  return load(path, [this, preferred](tansy::InputStream& in, std::u16string_view name,
                                      db_filter::CommandListSink& sink) {
    filters_.loadWithDetection(in, preferred, name, sink);
  });
}

const db_filter::DataType* ManagerDocument::replaceDatabase(tansy::InputStream& in,
                                                            std::u16string_view name,
                                                            const Loader& loader) {
  db_filter::CommandListSink sink;
  loader(in, name, sink);
  CommandStore fresh = CommandStore::fromList(std::move(sink.list()));
  // The rows name commands of the old database: they go before it does.
  view_.releaseRows();
  database_ = std::move(fresh);
  return sink.loaded();
}

bool ManagerDocument::load(const std::u16string& path, const Loader& loader) {
  view_.commit();
  try {
    const db_filter::DataType* loaded = nullptr;
    {
      const std::unique_ptr<tansy::FileEntry> entry = makeEntry_(path);
      const std::unique_ptr<tansy::InputStream> in = entry->openForRead();
      // Paths come as the user and Windows give them; the patterns are
      // matched against the name after the last separator of either kind.
      const std::u16string slashed = tansy::normalizePath(path);
      loaded = replaceDatabase(*in, db_filter::patternName(slashed), loader);
    }
    // A format that cannot be written back is no format to save in; a
    // tolerant reading of the native format is saved as the native format.
    currentType_ = filters_.savableAs(loaded);
    currentPath_ = path;
    savedChanges_ = database_.changes();
    view_.fill();
    addToHistory();
    view_.showStatus(document_message::loaded(path, dateText_()));
    return true;
  } catch (...) {
    view_.showFailure(document_message::loadFailed(path, tansy::currentExceptionMessage()));
    return false;
  }
}

bool ManagerDocument::saveToFile(const std::u16string& path, const db_filter::DataType& type) {
  view_.commit();
  try {
    const std::string bytes = filters_.save(database_.toList(), type);
    tansy::replaceFileContent(*makeEntry_(path), bytes);
    currentPath_ = path;
    currentType_ = &type;
    savedChanges_ = database_.changes();
    addToHistory();
    view_.showStatus(document_message::saved(path, dateText_()));
    return true;
  } catch (...) {
    view_.showFailure(document_message::saveFailed(path, tansy::currentExceptionMessage()));
    return false;
  }
}

bool ManagerDocument::saveToStandardOutput(const db_filter::DataType& type,
                                           tansy::OutputStream& out) {
  view_.commit();
  try {
    const std::string bytes = filters_.save(database_.toList(), type);
    out.write(bytes.data(), bytes.size());
    out.flush();
    currentType_ = &type;
    savedChanges_ = database_.changes();
    view_.showStatus(document_message::stdoutWritten(dateText_()));
    return true;
  } catch (...) {
    view_.showFailure(document_message::stdoutFailed(tansy::currentExceptionMessage()));
    return false;
  }
}

void ManagerDocument::runAutosave(const OutputOpener& standardOutput) {
  if (!autosave_.armed || autosave_.type == nullptr) return;
  if (autosave_.toStandardOutput) {
    std::unique_ptr<tansy::OutputStream> out;
    try {
      out = standardOutput ? standardOutput() : std::make_unique<tansy::StdOutputStream>();
    } catch (...) {
      view_.showFailure(document_message::stdoutFailed(tansy::currentExceptionMessage()));
      return;
    }
    if (out) saveToStandardOutput(*autosave_.type, *out);
  } else {
    saveToFile(autosave_.path, *autosave_.type);
  }
}

void ManagerDocument::addToHistory() {
  FileHistoryItem item;
  item.path = currentPath_;
  if (currentType_ != nullptr) {
    item.type_version = currentType_->type_version;
    item.type_name = currentType_->type_name;
  }
  history_.add(std::move(item));
  view_.recentFilesChanged();
}

std::u16string ManagerDocument::dialogFilterText(
    const std::vector<const db_filter::DataType*>& types) {
  std::u16string text;
  for (const db_filter::DataType* type : types) {
    const std::u16string patterns = db_filter::joinedPatterns(*type);
    text += type->type_name + u"(" + patterns + u")";
    text += u'\0';
    text += patterns;
    text += u'\0';
  }
  text += u'\0';
  return text;
}
