// The conversion filter manager: the data formats and conversion interfaces
// of the filter libraries, the lists the file dialogs and the command line
// choose from, chains of conversions between any two formats, and format
// detection.
//
// The editor itself reads and writes one format, the binary database ver
// 1.0 (the native type); every other format is reached through filters.
// Loading therefore always ends in native bytes parsed into a database, and
// saving starts from native bytes written from one. Everything is converted
// in memory: no step's output reaches the caller unless every step worked.
//
// The manager is filled once and never changes; the DataType pointers it
// hands out stay valid as long as it lives. Every call runs on the caller's
// thread; conversions load the libraries of their chain and free them again
// before they return.
#ifndef RUVO_FILTERS_HOST_MANAGER_H
#define RUVO_FILTERS_HOST_MANAGER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_db/command_list.h"
#include "filters/host/data_type.h"
#include "filters/host/filter_interface.h"
#include "utility/exception.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

namespace tansy {
class DynamicLibrary;
}

namespace db_filter {

// Receives the native bytes at the end of a load with the format they came
// from. Returns false when the bytes are not a database it can read.
class DatabaseSink {
 public:
  virtual bool accept(std::string_view nativeBytes, const DataType& source) = 0;
  // Why the last accept refused, in the reader's words; empty when it had
  // none.
  virtual std::u16string refusal() const { return {}; }

 protected:
  ~DatabaseSink() = default;
};

// Keeps the final bytes of a conversion, as they are.
class ByteSink : public DatabaseSink {
 public:
  bool accept(std::string_view bytes, const DataType&) override {
    bytes_.assign(bytes.data(), bytes.size());
    return true;
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Parses the bytes into a fresh list, which the caller takes on success;
// whatever the editor had stays untouched until then.
class CommandListSink : public DatabaseSink {
 public:
  // Bad data (also data that ends before the file is complete) is a
  // refusal; anything else (memory) passes through.
  bool accept(std::string_view nativeBytes, const DataType& source) override;
  std::u16string refusal() const override { return refusal_; }

  // A list read otherwise (straight from a native file).
  void take(FilterDatabase list, const DataType& source);

  // Valid after a successful load.
  FilterDatabase& list() { return list_; }
  const DataType* loaded() const { return loaded_; }

 private:
  FilterDatabase list_;
  const DataType* loaded_ = nullptr;
  std::u16string refusal_;
};

class Manager {
 public:
  class ConvertFail : public tansy::Exception {
   public:
    enum Code { kBadData = 0, kNoChain = 1, kNotDetected = 2 };
    // An empty detail is the code's own text; a filter or a reader that
    // said why it refused gives its words instead.
    ConvertFail(Code code, ConversionChain chain = {}, std::size_t step = 0,
                std::u16string detail = {});
    Code code() const { return code_; }
    const ConversionChain& chain() const { return chain_; }
    std::size_t step() const { return step_; }

   private:
    Code code_;
    ConversionChain chain_;
    std::size_t step_;
  };

  // Memory ran out during a conversion, in a filter or here. It says
  // nothing about the data, so detection ends on it instead of trying the
  // next format, and no one reads it as bad data.
  class OutOfMemory : public tansy::Exception {
   public:
    OutOfMemory();
  };

  // Only the native type and the all-formats entry.
  Manager();
  // The interfaces registration found, in registration order.
  explicit Manager(const std::vector<RegisteredInterface>& interfaces);
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Every format of an interface plus the native type, in type order, then
  // the all-formats entry.
  const std::vector<DataType>& typeTable() const { return types_; }
  const std::vector<FilterInterface>& interfaceTable() const { return interfaces_; }
  const DataType& native() const { return *native_; }
  const DataType& allFormats() const { return types_.back(); }
  // The formats that can be read, in type order, then the all-formats entry.
  const std::vector<const DataType*>& loadList() const { return loadList_; }
  // The formats that can be written, in type order.
  const std::vector<const DataType*>& saveList() const { return saveList_; }

  // The entry of the list that is the same format, or null.
  static const DataType* find(const std::vector<const DataType*>& list, std::uint32_t version,
                              std::u16string_view name);
  // The entry whose name is exactly this, or null.
  static const DataType* findByName(const std::vector<const DataType*>& list,
                                    std::u16string_view name);
  // The position of the format in the list, or none.
  static std::optional<std::size_t> indexOf(const std::vector<const DataType*>& list,
                                            const DataType* type);

  // The format a file read as `loaded` is saved back in: itself when it can
  // be written; the native type when it is a read-only variant of it (its
  // patterns are the native type's, as the repairing reader of damaged
  // databases is); else none.
  const DataType* savableAs(const DataType* loaded) const;

  std::optional<ConversionChain> findChain(const DataType& source, const DataType& target) const;

  // Runs the chain from source to target over the bytes of input and hands
  // the result to sink. Throws ConvertFail (no chain: kNoChain; a filter or
  // the sink refused: kBadData, with the refusal's words when a library of
  // ours or the sink gave them), OutOfMemory (also when a filter says so),
  // tansy::WinApiError when a library cannot be loaded, tansy::Exception
  // when it has no "Convert", and what the input throws.
  void convert(const DataType& target, tansy::InputStream& input, const DataType& source,
               DatabaseSink& sink) const;
  // The same, the last step writing into out as its bytes come: a
  // conversion of a million commands makes hundreds of megabytes, which a
  // growing buffer would hold twice over at the moment it grows. Part of
  // the bytes may have been written when it throws.
  void convert(const DataType& target, tansy::InputStream& input, const DataType& source,
               tansy::OutputStream& out) const;
  // The format of the input as a conversion to the native type finds it:
  // the preferred format first, then those whose patterns match name, then
  // the rest, the readers that check the data's structure before those that
  // accept nearly anything. Such a reader is never tried on bytes whose
  // name claims a format that checks them, and no reader gets empty input
  // but one whose own pattern the name matches. ConvertFail kNotDetected
  // when none worked, naming the format the name claimed and why it
  // refused; OutOfMemory ends the trials at once.
  void detect(tansy::InputStream& input, std::u16string_view name, const DataType* preferred,
              DatabaseSink& sink) const;
  // The open command: native bytes straight into the sink, detection for
  // the all-formats entry, else a conversion. A native file read straight
  // reports the reader's own errors (with their texts).
  void loadStrict(tansy::InputStream& input, const DataType& type, std::u16string_view name,
                  CommandListSink& sink) const;
  // Drag and drop and recent files: detection with a preferred format.
  void loadWithDetection(tansy::InputStream& input, const DataType* preferred,
                         std::u16string_view name, DatabaseSink& sink) const {
    detect(input, name, preferred, sink);
  }
  // The list written as a native file and converted to type, entirely in
  // memory; the bytes to store.
  std::string save(const FilterDatabase& list, const DataType& type) const;

 private:
  void build(const std::vector<RegisteredInterface>& interfaces);
  void convertChain(const DataType& target, tansy::InputStream& input, const DataType& source,
                    DatabaseSink* sink, tansy::OutputStream* out) const;
  void detectFormat(tansy::InputStream& input, std::u16string_view name, const DataType* preferred,
                    DatabaseSink& sink) const;
  const DataType* entryFor(const DataType& type) const;
  // Whether the format's reader takes no bytes at all as a valid file: one
  // that checks no structure (such as a plain keyword list), tried last.
  bool acceptsEmptyInput(const DataType& type) const;

  std::vector<DataType> types_;
  const DataType* native_ = nullptr;
  std::vector<FilterInterface> interfaces_;
  std::vector<const DataType*> loadList_;
  std::vector<const DataType*> saveList_;
  // Per type-table entry, found out at the first detection that needs it:
  // -1 not yet known, 0 no, 1 yes.
  mutable std::vector<signed char> acceptsEmpty_;
  // The filter libraries, each loaded by the first conversion that needs it
  // and kept while the manager lives. A library built with the mingw
  // runtimes linked in takes a thread-local-storage slot of the process
  // each time it is loaded and never gives it back; loaded anew for every
  // conversion (a detection alone runs several), a keyword manager that
  // stays open would run out of the process's 1088 slots and then fail to
  // load any library.
  const tansy::DynamicLibrary& library(const std::u16string& path) const;
  mutable std::vector<std::pair<std::u16string, std::unique_ptr<tansy::DynamicLibrary>>> libraries_;
};

// Reads the whole stream in blocks of 1024 bytes.
std::string readWhole(tansy::InputStream& input);

}  // namespace db_filter

#endif
