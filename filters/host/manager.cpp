#include "filters/host/manager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "filters/filter_abi.h"
#include "filters/host/chain_search.h"
#include "utility/stream/memory_stream.h"
#include "utility/system/dynamic_library.h"

namespace db_filter {

namespace {

constexpr std::size_t kReadBlock = 1024;

// The record handed to a filter's Convert. The filter reads the first three
// fields; the streams of this step follow them. Nothing may unwind through
// the filter's frames (a library built with another runtime cannot pass our
// exceptions on), so the callbacks catch everything and keep it for the
// caller, who throws it once Convert has returned.
struct StepRecord {
  ConvertArgs args;
  tansy::InputStream* input;
  std::string* output;
  tansy::OutputStream*
      stream;  // instead of output, for the last step of a conversion into a stream
  std::exception_ptr error;
};
static_assert(offsetof(StepRecord, args) == 0, "the filter sees the record as its ConvertArgs");

std::uint32_t LINTEL_CDECL readStep(void* context, void* buffer, std::uint32_t count) {
  auto* step = static_cast<StepRecord*>(context);
  if (step->error) return 0;
  try {
    return static_cast<std::uint32_t>(step->input->read(buffer, count));
  } catch (...) {
    step->error = std::current_exception();
    return 0;
  }
}

void LINTEL_CDECL writeStep(void* context, const void* buffer, std::uint32_t count) {
  auto* step = static_cast<StepRecord*>(context);
  if (step->error) return;
  try {
    if (step->stream != nullptr) {
      step->stream->write(buffer, count);
    } else {
      step->output->append(static_cast<const char*>(buffer), count);
    }
  } catch (...) {
    step->error = std::current_exception();
  }
}

std::u16string convertFailDetail(Manager::ConvertFail::Code code) {
  return code == Manager::ConvertFail::kNoChain
             ? u"この形式に対応したデータ変換フィルタがありませんでした。"
             : u"不正なフォーマットです。";
}

// Longer than any reason a library of ours gives; a text without its end
// is not read past this.
constexpr std::size_t kLongestFilterDetail = 1024;

// Why the library's last Convert failed, when it is one of ours that can
// say: memory exhaustion is thrown, bad data returns the library's detail
// (empty when it has none, or cannot say).
std::u16string filterRefusal(const tansy::DynamicLibrary& library) {
  const auto ask =
      reinterpret_cast<GetLastConvertMessageFunction>(library.symbol("GetLastConvertMessage"));
  if (ask == nullptr) return {};
  ConvertMessage message{kConvertSucceeded, nullptr};
  ask(&message);
  if (message.failure == kConvertOutOfMemory) throw Manager::OutOfMemory();
  std::u16string detail;
  if (message.failure == kConvertBadData && message.detail != nullptr) {
    for (std::size_t i = 0; i < kLongestFilterDetail && message.detail[i] != u'\0'; ++i) {
      detail += message.detail[i];
    }
  }
  return detail;
}

using Refusals = std::vector<std::pair<const DataType*, std::u16string>>;

// The detail of a detection that found nothing: the format the name claims
// (else the one the caller preferred) and why it refused. Of several that a
// name claims (the native format and the repairing reader of damaged
// databases share their pattern) the one that can also be written: a format
// of its own rather than a way to read one. Empty: the code's own text.
std::u16string notDetectedDetail(bool empty, std::u16string_view name, const DataType* preferred,
                                 const std::vector<const DataType*>& candidates,
                                 const std::vector<const DataType*>& saveList,
                                 const Refusals& refusals) {
  const std::u16string emptyText = u"データが空です。";
  const DataType* claimed = nullptr;
  for (const DataType* c : candidates) {
    if (!matchesAnyPattern(*c, name)) continue;
    if (claimed == nullptr) claimed = c;
    if (std::find(saveList.begin(), saveList.end(), c) != saveList.end()) {
      claimed = c;
      break;
    }
  }
  if (claimed == nullptr) claimed = preferred;
  if (claimed == nullptr) return empty ? emptyText : std::u16string();
  std::u16string reason = empty ? emptyText : std::u16string();
  for (const auto& [type, detail] : refusals) {
    if (type == claimed) reason = detail;
  }
  if (reason.empty()) reason = u"不正なフォーマットです。";
  return u"\"" + claimed->type_name + u"\" の形式として読み込めません。" + reason;
}

// Memory exhausted anywhere in a conversion reads as OutOfMemory.
template <class Body>
void namingMemory(Body body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    throw Manager::OutOfMemory();
  }
}

}  // namespace

std::string readWhole(tansy::InputStream& input) {
  std::string bytes;
  const std::uint32_t known = input.available();
  if (known != tansy::InputStream::unknownSize) bytes.reserve(known);
  char block[kReadBlock];
  for (;;) {
    const std::size_t got = input.read(block, kReadBlock);
    bytes.append(block, got);
    if (got < kReadBlock) return bytes;
  }
}

bool CommandListSink::accept(std::string_view nativeBytes, const DataType& source) {
  refusal_.clear();
  try {
    tansy::ViewInputStream in(nativeBytes);
    list_ = readCommandList(in, ListReadMode::KeywordManager);
  } catch (const tansy::Exception& e) {
    // The bytes are all there is: a reader that runs out of them has read a
    // damaged file as surely as one that finds a bad field.
    refusal_ = e.detail();
    return false;
  }
  loaded_ = &source;
  return true;
}

void CommandListSink::take(FilterDatabase list, const DataType& source) {
  list_ = std::move(list);
  loaded_ = &source;
}

Manager::ConvertFail::ConvertFail(Code code, ConversionChain chain, std::size_t step,
                                  std::u16string detail)
    : tansy::Exception(tansy::ErrorKind::BadFormat,
                       detail.empty() ? convertFailDetail(code) : std::move(detail)),
      code_(code),
      chain_(std::move(chain)),
      step_(step) {}

Manager::OutOfMemory::OutOfMemory()
    : tansy::Exception(tansy::ErrorKind::Other, u"メモリが不足したため、変換できませんでした。") {}

Manager::Manager() { build({}); }

Manager::Manager(const std::vector<RegisteredInterface>& interfaces) { build(interfaces); }

Manager::~Manager() = default;

// A library that cannot be loaded is asked again at the next conversion.
const tansy::DynamicLibrary& Manager::library(const std::u16string& path) const {
  for (const auto& [loadedPath, loaded] : libraries_) {
    if (loadedPath == path) return *loaded;
  }
  auto loaded = std::make_unique<tansy::DynamicLibrary>(path);
  libraries_.emplace_back(path, std::move(loaded));
  return *libraries_.back().second;
}

void Manager::build(const std::vector<RegisteredInterface>& registered) {
  // The all-formats entry stands for detection and can take part in no
  // conversion.
  std::vector<const RegisteredInterface*> usable;
  for (const RegisteredInterface& r : registered) {
    if (r.source.type_version != kAllFormatsVersion &&
        r.destination.type_version != kAllFormatsVersion) {
      usable.push_back(&r);
    }
  }

  // Of equal descriptions the first one counts: sources in registration
  // order, then destinations, the built-in native type last, so a library
  // that names ver 1.0 differently has its name shown.
  std::vector<DataType> sequence;
  for (const RegisteredInterface* r : usable) sequence.push_back(r->source);
  for (const RegisteredInterface* r : usable) sequence.push_back(r->destination);
  sequence.push_back(nativeType());
  std::stable_sort(sequence.begin(), sequence.end(), typeLess);
  types_.clear();
  for (DataType& type : sequence) {
    if (types_.empty() || !sameFormat(types_.back(), type)) types_.push_back(std::move(type));
  }
  types_.push_back(allFormatsType());
  // From here on types_ never changes, so pointers into it stay valid.
  native_ = entryFor(nativeType());
  acceptsEmpty_.assign(types_.size(), -1);

  interfaces_.clear();
  for (const RegisteredInterface* r : usable) {
    interfaces_.push_back(
        FilterInterface{r->dllPath, r->number, entryFor(r->source), entryFor(r->destination)});
  }
  std::stable_sort(interfaces_.begin(), interfaces_.end(),
                   [](const FilterInterface& a, const FilterInterface& b) {
                     if (typeLess(*a.source, *b.source)) return true;
                     if (typeLess(*b.source, *a.source)) return false;
                     return a.destination->type_version < b.destination->type_version;
                   });

  loadList_.clear();
  saveList_.clear();
  for (std::size_t i = 0; i + 1 < types_.size(); ++i) {
    const DataType* type = &types_[i];
    const bool isNative = type == native_;
    const bool isSource =
        std::any_of(interfaces_.begin(), interfaces_.end(),
                    [type](const FilterInterface& f) { return f.source == type; });
    const bool isDestination =
        std::any_of(interfaces_.begin(), interfaces_.end(),
                    [type](const FilterInterface& f) { return f.destination == type; });
    if (isNative || isSource) loadList_.push_back(type);
    if (isNative || isDestination) saveList_.push_back(type);
  }
  loadList_.push_back(&types_.back());
}

const DataType* Manager::entryFor(const DataType& type) const {
  for (const DataType& entry : types_) {
    if (sameFormat(entry, type)) return &entry;
  }
  return nullptr;
}

const DataType* Manager::find(const std::vector<const DataType*>& list, std::uint32_t version,
                              std::u16string_view name) {
  for (const DataType* type : list) {
    if (sameFormat(*type, version, name)) return type;
  }
  return nullptr;
}

const DataType* Manager::findByName(const std::vector<const DataType*>& list,
                                    std::u16string_view name) {
  for (const DataType* type : list) {
    if (type->type_name == name) return type;
  }
  return nullptr;
}

std::optional<std::size_t> Manager::indexOf(const std::vector<const DataType*>& list,
                                            const DataType* type) {
  if (type == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == type || sameFormat(*list[i], *type)) return i;
  }
  return std::nullopt;
}

const DataType* Manager::savableAs(const DataType* loaded) const {
  if (loaded == nullptr) return nullptr;
  if (const auto index = indexOf(saveList_, loaded)) return saveList_[*index];
  // Read through a tolerant variant of the native reader: written back as a
  // valid native file.
  if (patternsOverlap(*loaded, *native_)) return native_;
  return nullptr;
}

std::optional<ConversionChain> Manager::findChain(const DataType& source,
                                                  const DataType& target) const {
  return db_filter::findChain(interfaces_, source, target);
}

void Manager::convert(const DataType& target, tansy::InputStream& input, const DataType& source,
                      DatabaseSink& sink) const {
  namingMemory([&] { convertChain(target, input, source, &sink, nullptr); });
}

void Manager::convert(const DataType& target, tansy::InputStream& input, const DataType& source,
                      tansy::OutputStream& out) const {
  namingMemory([&] { convertChain(target, input, source, nullptr, &out); });
}

// Into the sink, or with out into that stream.
void Manager::convertChain(const DataType& target, tansy::InputStream& input,
                           const DataType& source, DatabaseSink* sink,
                           tansy::OutputStream* out) const {
  const std::optional<ConversionChain> found = findChain(source, target);
  if (!found) throw ConvertFail(ConvertFail::kNoChain);
  const ConversionChain& chain = *found;
  if (chain.empty()) {
    const std::string bytes = readWhole(input);
    if (out != nullptr) {
      out->write(bytes.data(), bytes.size());
      return;
    }
    if (!sink->accept(bytes, source))
      throw ConvertFail(ConvertFail::kBadData, {}, 0, sink->refusal());
    return;
  }

  std::string stepInput;
  std::string stepOutput;
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const FilterInterface& step = interfaces_[chain[k]];
    const tansy::DynamicLibrary* const library = &this->library(step.dllPath);
    const auto convertFunction = reinterpret_cast<ConvertFunction>(library->symbol("Convert"));
    if (convertFunction == nullptr) {
      throw tansy::Exception(
          tansy::ErrorKind::Other,
          u"\"" + step.dllPath + u"\" の変換用インターフェイスが取得できませんでした。");
    }

    tansy::ViewInputStream previous(stepInput);
    stepOutput.clear();
    tansy::OutputStream* const stream = k + 1 == chain.size() ? out : nullptr;
    StepRecord record{
        {nullptr, readStep, writeStep}, k == 0 ? &input : &previous, &stepOutput, stream, nullptr};
    record.args.context = &record;
    // A filter that throws has failed like one that returns false; its
    // exception ends here, while its library is still loaded (the object's
    // code lives there).
    bool converted = false;
    try {
      converted = convertFunction(static_cast<std::int32_t>(step.number), &record.args);
    } catch (...) {
      converted = false;
    }
    if (record.error) std::rethrow_exception(record.error);
    if (!converted) throw ConvertFail(ConvertFail::kBadData, chain, k, filterRefusal(*library));
    std::swap(stepInput, stepOutput);
  }
  if (out != nullptr) return;
  if (!sink->accept(stepInput, source)) {
    throw ConvertFail(ConvertFail::kBadData, chain, chain.size(), sink->refusal());
  }
}

bool Manager::acceptsEmptyInput(const DataType& type) const {
  const std::size_t index = static_cast<std::size_t>(&type - types_.data());
  if (index >= acceptsEmpty_.size()) return false;
  if (acceptsEmpty_[index] < 0) {
    bool accepts = false;
    try {
      tansy::ViewInputStream nothing{std::string_view()};
      CommandListSink probe;
      convert(*native_, nothing, type, probe);
      accepts = true;
    } catch (const tansy::Exception&) {
      accepts = false;
    }
    acceptsEmpty_[index] = accepts ? 1 : 0;
  }
  return acceptsEmpty_[index] == 1;
}

void Manager::detect(tansy::InputStream& input, std::u16string_view name, const DataType* preferred,
                     DatabaseSink& sink) const {
  namingMemory([&] { detectFormat(input, name, preferred, sink); });
}

void Manager::detectFormat(tansy::InputStream& input, std::u16string_view name,
                           const DataType* preferred, DatabaseSink& sink) const {
  const std::string bytes = readWhole(input);
  std::vector<const DataType*> candidates(loadList_.begin(), loadList_.end() - 1);

  const DataType* first = nullptr;
  if (preferred != nullptr) {
    for (const DataType* c : candidates) {
      if (sameFormat(*c, *preferred)) first = c;
    }
  }

  // A reader that takes even no bytes as a file takes almost any small text
  // for one: it reads a file whose name claims its format, or one that
  // holds something and whose name claims no format that checks its data
  // (a damaged database must not come out as a list of nonsense keywords
  // that a save then writes over the good file). Empty input is a file for
  // no other reader either.
  const bool nameClaimsChecked = std::any_of(
      candidates.begin(), candidates.end(),
      [&](const DataType* c) { return matchesAnyPattern(*c, name) && !acceptsEmptyInput(*c); });
  const auto mayRead = [&](const DataType* c) {
    if (matchesAnyPattern(*c, name) && acceptsEmptyInput(*c)) return true;
    if (bytes.empty()) return false;
    return !nameClaimsChecked || !acceptsEmptyInput(*c);
  };

  // Why each format refused, for the message when none reads the data.
  Refusals refusals;
  const auto attempt = [&](const DataType* candidate) {
    if (!mayRead(candidate)) return false;
    try {
      tansy::ViewInputStream in(bytes);
      convert(*native_, in, *candidate, sink);
      return true;
    } catch (const ConvertFail& e) {
      refusals.emplace_back(candidate, e.detail());
      return false;
    }
  };

  if (first != nullptr && attempt(first)) return;
  std::vector<const DataType*> rest;
  for (const DataType* c : candidates) {
    if (c == first) continue;
    if (matchesAnyPattern(*c, name)) {
      if (attempt(c)) return;
    } else {
      rest.push_back(c);
    }
  }
  // Of the others, those that check their data first.
  std::stable_partition(rest.begin(), rest.end(),
                        [this](const DataType* c) { return !acceptsEmptyInput(*c); });
  for (const DataType* c : rest) {
    if (attempt(c)) return;
  }
  throw ConvertFail(ConvertFail::kNotDetected, {}, 0,
                    notDetectedDetail(bytes.empty(), name, first, candidates, saveList_, refusals));
}

void Manager::loadStrict(tansy::InputStream& input, const DataType& type, std::u16string_view name,
                         CommandListSink& sink) const {
  namingMemory([&] {
    if (sameFormat(type, *native_)) {
      sink.take(readCommandList(input, ListReadMode::KeywordManager), *native_);
    } else if (type.type_version == kAllFormatsVersion) {
      detect(input, name, nullptr, sink);
    } else {
      const DataType* entry = entryFor(type);
      convert(*native_, input, entry != nullptr ? *entry : type, sink);
    }
  });
}

std::string Manager::save(const FilterDatabase& list, const DataType& type) const {
  std::string bytes;
  namingMemory([&] {
    tansy::MemoryOutputStream native;
    writeCommandList(list, native);
    if (sameFormat(type, *native_)) {
      bytes = native.bytes();
      return;
    }
    tansy::ViewInputStream in(native.bytes());
    ByteSink writer;
    convert(type, in, *native_, writer);
    bytes = std::move(writer.bytes());
  });
  return bytes;
}

}  // namespace db_filter
