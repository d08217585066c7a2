#include "converter/core/conversion_run.h"

#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "command_db/command_list_writer.h"
#include "converter/core/arguments.h"
#include "converter/core/exit_code.h"
#include "converter/core/listing.h"
#include "converter/core/progress.h"
#include "converter/core/type_names.h"
#include "filters/host/filters_initalizer.h"
#include "filters/host/manager.h"
#include "keyword_manager/core/document_messages.h"
#include "utility/exception.h"
#include "utility/file/file_replace.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"
#include "utility/system/console.h"
#include "utility/text/quoted.h"

namespace converter {

using db_filter::DataType;
using db_filter::Manager;

namespace {

// Files are read in large blocks: the filters read their input from memory
// anyway, so the block size only decides how often progress can move.
constexpr std::size_t kReadBlock = 64 * 1024;

using tansy::quoted;

// A failed run: its exit code and the line for standard error.
struct Failure {
  int code;
  std::u16string text;
};

// Tells whether the stream it passes the bytes on to failed: a failure of
// the output file beside those of the conversion writing into it.
class WatchedOutputStream : public tansy::OutputStream {
 public:
  explicit WatchedOutputStream(tansy::OutputStream& out) : out_(out) {}
  void write(const void* buffer, std::size_t n) override {
    watch([&] { out_.write(buffer, n); });
  }
  void flush() override {
    watch([&] { out_.flush(); });
  }
  bool failed() const { return failed_; }

 private:
  template <class Call>
  void watch(Call call) {
    try {
      call();
    } catch (...) {
      failed_ = true;
      throw;
    }
  }

  tansy::OutputStream& out_;
  bool failed_ = false;
};

class ConversionRun {
 public:
  ConversionRun(const Arguments& arguments, const ConverterSetup& setup, ConverterConsole& console,
                const Manager& manager)
      : arguments_(arguments),
        setup_(setup),
        console_(console),
        manager_(manager),
        progress_(console, setup.programName) {}

  // Throws UsageError for formats the command line does not decide.
  int run() {
    const DataType* from = sourceType();
    const DataType* to = targetType();
    try {
      checkChains(*from, *to);
      db_filter::CommandListSink loaded;
      {
        // The input goes once it is loaded: at a million commands it is the
        // largest thing held, and the output is yet to be made.
        const std::string input = readInput();
        load(input, *from, loaded);
      }
      save(std::move(loaded.list()), *to);
    } catch (const Failure& failure) {
      progress_.clear();
      console_.writeErrorText(setup_.programName + u": " + failure.text + u"\n");
      return failure.code;
    }
    progress_.clear();
    return kSuccess;
  }

 private:
  bool inputIsStandard() const { return arguments_.input == kStandardStream; }
  bool outputIsStandard() const { return arguments_.output == kStandardStream; }

  std::u16string listHint() const {
    return u"形式の名前と別名は " + setup_.programName + u" --list で表示します。";
  }

  // The keyword manager's texts for a failed load and a failed save.
  std::u16string readFailed(const std::u16string& error) const {
    if (inputIsStandard()) return document_message::startUpLoadFailed(error);
    return document_message::loadFailed(arguments_.input, error);
  }
  std::u16string writeFailed(const std::u16string& error) const {
    if (outputIsStandard()) return document_message::stdoutFailed(error);
    return document_message::saveFailed(arguments_.output, error);
  }

  // Any format of the type table; the all-formats entry asks for detection.
  const DataType* sourceType() const {
    if (!arguments_.from) return &manager_.allFormats();
    std::vector<const DataType*> types;
    for (const DataType& type : manager_.typeTable()) types.push_back(&type);
    const DataType* type = findNamedType(types, *arguments_.from);
    if (type == nullptr) {
      throw UsageError(
          u"サポートしていない形式でファイルを開こうとしました。",
          u"形式 " + quoted(*arguments_.from) + u" は登録されていません。" + listHint());
    }
    return type;
  }

  // Any format of the type table but the all-formats entry; without --to,
  // the one writable format whose patterns the output's name matches.
  const DataType* targetType() const {
    if (arguments_.to) {
      std::vector<const DataType*> types;
      for (const DataType& type : manager_.typeTable()) {
        if (&type != &manager_.allFormats()) types.push_back(&type);
      }
      const DataType* type = findNamedType(types, *arguments_.to);
      if (type == nullptr) {
        throw UsageError(
            u"サポートしていない形式でファイルを自動保存しようとしました。",
            u"形式 " + quoted(*arguments_.to) + u" は登録されていません。" + listHint());
      }
      return type;
    }
    if (outputIsStandard()) {
      throw UsageError(u"標準出力へ書き込むときは --to で出力の形式を指定してください。",
                       listHint());
    }
    const std::vector<const DataType*> matching =
        typesForFileName(manager_.saveList(), arguments_.output);
    const std::u16string name = quoted(fileNameOf(arguments_.output));
    if (matching.empty()) {
      throw UsageError(name +
                           u" のファイル名のパターンに合う出力の形式がありません。--to "
                           u"で形式を指定してください。",
                       listHint());
    }
    if (matching.size() > 1) {
      throw UsageError(name +
                           u" のファイル名のパターンに合う出力の形式が複数あります。--to "
                           u"で形式を指定してください。",
                       listHint());
    }
    return matching.front();
  }

  // Before anything is read: a format that no filters connect with the
  // database fails at once, however large the input.
  void checkChains(const DataType& from, const DataType& to) const {
    const DataType& native = manager_.native();
    const Manager::ConvertFail noChain(Manager::ConvertFail::kNoChain);
    if (&from != &manager_.allFormats() && !manager_.findChain(from, native)) {
      throw Failure{kNoConversion, readFailed(noChain.message())};
    }
    if (!manager_.findChain(native, to))
      throw Failure{kNoConversion, writeFailed(noChain.message())};
  }

  std::string readInput() {
    try {
      std::unique_ptr<tansy::FileEntry> entry;
      std::unique_ptr<tansy::InputStream> file;
      tansy::InputStream* in = nullptr;
      std::uint64_t total = 0;
      if (inputIsStandard()) {
        in = &console_.standardInput();
        const std::uint32_t known = in->available();
        if (known != tansy::InputStream::unknownSize) total = known;
      } else {
        entry = setup_.makeEntry(arguments_.input);
        file = entry->openForRead();
        in = file.get();
        if (entry->isFile()) total = entry->size();
      }
      const std::u16string_view label = u"読み込み中";
      if (total > kProgressThreshold) progress_.show();
      progress_.begin(label, total);

      std::string bytes;
      if (total > 0) bytes.reserve(total);
      std::string block(kReadBlock, '\0');
      for (;;) {
        const std::size_t got = in->read(block.data(), block.size());
        bytes.append(block.data(), got);
        // A pipe tells its size only at its end.
        if (!progress_.shown() && bytes.size() > kProgressThreshold) {
          progress_.show();
          progress_.begin(label, total);
        }
        progress_.update(bytes.size());
        if (got < block.size()) return bytes;
      }
    } catch (const std::bad_alloc&) {
      // An input too large to hold is no unreadable file.
      throw Failure{kOtherFailure, readFailed(Manager::OutOfMemory().message())};
    } catch (...) {
      throw Failure{kInputUnreadable, readFailed(tansy::currentExceptionMessage())};
    }
  }

  void load(const std::string& input, const DataType& from, db_filter::CommandListSink& sink) {
    const std::u16string_view name =
        inputIsStandard() ? std::u16string_view() : fileNameOf(arguments_.input);
    const bool detect = &from == &manager_.allFormats();
    try {
      if (detect) {
        // Every attempt reads the data anew: no share of it to show.
        progress_.begin(u"形式を判定中", 0);
        tansy::ViewInputStream in(input);
        manager_.loadStrict(in, from, name, sink);
      } else {
        progress_.begin(u"変換中", input.size());
        ProgressInputStream in(input, progress_);
        manager_.loadStrict(in, from, name, sink);
      }
    } catch (const Manager::ConvertFail& e) {
      throw Failure{e.code() == Manager::ConvertFail::kNoChain ? kNoConversion : kBadData,
                    readFailed(e.message())};
    } catch (const Manager::OutOfMemory& e) {
      // Also where the native file is read straight: nothing is known
      // about the data.
      throw Failure{kOtherFailure, readFailed(e.message())};
    } catch (const tansy::Exception& e) {
      // A native file is read straight, with the reader's own texts; through
      // filters, a failure that is no refusal is the library's own (it
      // cannot be loaded, or has no conversion).
      const bool readStraight = !detect && db_filter::sameFormat(from, manager_.native());
      throw Failure{readStraight ? kBadData : kOtherFailure, readFailed(e.message())};
    } catch (...) {
      throw Failure{kOtherFailure, readFailed(tansy::currentExceptionMessage())};
    }
  }

  // As the keyword manager saves: the database written as ver 1.0, then
  // converted on when the output's format is another. The list goes once its
  // file is written, before the filters make the output from that file. To
  // a file, the last step of the filters writes straight into the save's
  // temporary file: at a million commands an XML file is over half a
  // gigabyte, which a buffer in memory would hold twice over as it grows.
  void save(FilterDatabase list, const DataType& to) {
    tansy::MemoryOutputStream native;
    try {
      writeCommandList(list, native);
      list = FilterDatabase();
    } catch (...) {
      throw saveFailure();
    }
    if (db_filter::sameFormat(to, manager_.native())) {
      if (!outputIsStandard()) progress_.begin(u"書き込み中", 0);
      write([&native](tansy::OutputStream& out) {
        out.write(native.bytes().data(), native.bytes().size());
      });
      return;
    }
    progress_.begin(u"出力の形式へ変換中", native.bytes().size());
    ProgressInputStream in(native.bytes(), progress_);
    if (outputIsStandard()) {
      db_filter::ByteSink result;
      try {
        manager_.convert(to, in, manager_.native(), result);
      } catch (...) {
        throw saveFailure();
      }
      write([&result](tansy::OutputStream& out) {
        out.write(result.bytes().data(), result.bytes().size());
      });
      return;
    }
    write([&](tansy::OutputStream& out) {
      WatchedOutputStream watched(out);
      try {
        manager_.convert(to, in, manager_.native(), watched);
      } catch (...) {
        // The file's own failure is a failed write.
        if (watched.failed()) throw;
        throw saveFailure();
      }
      // What is left: the file flushed, closed and put in place.
      progress_.begin(u"書き込み中", 0);
    });
  }

  // The failure being handled, of making the output's bytes.
  Failure saveFailure() const {
    try {
      throw;
    } catch (const Manager::ConvertFail& e) {
      return Failure{e.code() == Manager::ConvertFail::kNoChain ? kNoConversion : kBadData,
                     writeFailed(e.message())};
    } catch (const std::bad_alloc&) {
      return Failure{kOtherFailure, writeFailed(Manager::OutOfMemory().message())};
    } catch (...) {
      return Failure{kOtherFailure, writeFailed(tansy::currentExceptionMessage())};
    }
  }

  // Standard output gets the bytes only once they are all made; a file is
  // replaced in one step, its old content kept when anything fails.
  void write(const std::function<void(tansy::OutputStream&)>& bytes) {
    try {
      if (outputIsStandard()) {
        // The output may share the terminal with the progress line.
        progress_.clear();
        tansy::OutputStream& out = console_.standardOutput();
        bytes(out);
        out.flush();
      } else {
        tansy::replaceFileContent(*setup_.makeEntry(arguments_.output), bytes);
      }
    } catch (const Failure&) {
      throw;
    } catch (...) {
      throw Failure{kWriteFailed, writeFailed(tansy::currentExceptionMessage())};
    }
  }

  const Arguments& arguments_;
  const ConverterSetup& setup_;
  ConverterConsole& console_;
  const Manager& manager_;
  Progress progress_;
};

// --help, --version and --list: text on standard output.
int printText(ConverterConsole& console, const ConverterSetup& setup, const std::u16string& text) {
  try {
    console.writeOutputText(text);
    console.standardOutput().flush();
    return kSuccess;
  } catch (...) {
    console.writeErrorText(setup.programName + u": " +
                           document_message::stdoutFailed(tansy::currentExceptionMessage()) +
                           u"\n");
    return kWriteFailed;
  }
}

std::u16string filterFolder(const Arguments& arguments, const ConverterSetup& setup) {
  if (!arguments.filters) return setup.filterFolder;
  const std::u16string folder = setup.absolutePath(*arguments.filters);
  // A folder typed by hand that is not there is a typing error, not a
  // request for no filters.
  if (!setup.makeEntry(folder)->isDirectory()) {
    throw UsageError(u"変換フィルタのフォルダ " + quoted(*arguments.filters) + u" がありません。");
  }
  return folder;
}

}  // namespace

int runConverter(const std::vector<std::u16string>& arguments, const ConverterSetup& given,
                 ConverterConsole& console) {
  ConverterSetup setup = given;
  if (!setup.makeEntry) {
    setup.makeEntry = [](const std::u16string& path) -> std::unique_ptr<tansy::FileEntry> {
      return std::make_unique<tansy::PathEntry>(path);
    };
  }
  if (!setup.absolutePath) {
    setup.absolutePath = [](const std::u16string& path) {
      return tansy::normalizePath(tansy::console::absolutePath(path));
    };
  }
  try {
    if (!setup.undecodableArguments.empty()) {
      throw UsageError(u"引数 " + quoted(arguments.at(setup.undecodableArguments.front())) +
                       u" にUTF-8として正しくないバイトがあります。");
    }
    const Arguments parsed = parseArguments(arguments);
    if (parsed.mode == Arguments::Mode::Help)
      return printText(console, setup, helpText(setup.programName));
    if (parsed.mode == Arguments::Mode::Version)
      return printText(console, setup, versionText(setup.programName));

    std::u16string folder;
    try {
      folder = filterFolder(parsed, setup);
    } catch (const UsageError&) {
      throw;
    } catch (...) {
      console.writeErrorText(setup.programName + u": " + tansy::currentExceptionMessage() + u"\n");
      return kOtherFailure;
    }
    const Manager manager(setup.registerFilters
                              ? setup.registerFilters(folder)
                              : db_filter::FiltersInitalizer(folder).interfaces());
    if (parsed.mode == Arguments::Mode::List)
      return printText(console, setup, formatListText(manager, folder));
    return ConversionRun(parsed, setup, console, manager).run();
  } catch (const UsageError& e) {
    // The keyword manager's wording for a command line it cannot run.
    std::u16string text =
        setup.programName + u": 起動時のパラメータが不正です。(" + e.message() + u")\n";
    if (!e.hint().empty()) text += setup.programName + u": " + e.hint() + u"\n";
    text += usageText(setup.programName);
    console.writeErrorText(text);
    return kUsageError;
  }
}

}  // namespace converter
