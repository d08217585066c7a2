// Filter libraries that misbehave in one way each, and small working ones
// whose conversions can be told apart, built from this one file with one
// FAKE_* definition each (see the CMakeLists.txt beside it).
//
// The working ones speak "tagged" formats: a file of format A is the text
// "A:" followed by a file of the format it converts to, so a chain leaves
// its traces in the bytes and a missing tag is refused like bad data.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "filters/filter_abi.h"

#if defined(_WIN32)
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

[[maybe_unused]] const char16_t kNativeName[] = u"Ruvo コマンドデータベース ver 1.0";
[[maybe_unused]] const char16_t kNativePatterns[] = u"*.ruvo_bin_10";

std::string readAll(const ConvertArgs* args) {
  std::string bytes;
  char block[300];
  for (;;) {
    const std::uint32_t got = args->read(args->context, block, sizeof block);
    bytes.append(block, got);
    if (got < sizeof block) return bytes;
  }
}

void writeAll(const ConvertArgs* args, const std::string& bytes) {
  args->write(args->context, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// Removes the tag, or refuses.
[[maybe_unused]] bool untag(const ConvertArgs* args, const std::string& tag) {
  const std::string bytes = readAll(args);
  if (bytes.compare(0, tag.size(), tag) != 0) return false;
  writeAll(args, bytes.substr(tag.size()));
  return true;
}

[[maybe_unused]] bool addTag(const ConvertArgs* args, const std::string& tag) {
  writeAll(args, tag + readAll(args));
  return true;
}

}  // namespace

#if defined(FAKE_NO_EXPORTS)

FAKE_EXPORT int NotAFilter() { return 0; }

#elif defined(FAKE_DEPENDENCY)

// The library a filter depends on; the planted copy answers differently.
#if defined(FAKE_PLANTED)
FAKE_EXPORT std::int32_t FakeDependencyValue() { return 3; }
#else
FAKE_EXPORT std::int32_t FakeDependencyValue() { return 1; }
#endif

#else

namespace {

struct Interface {
  std::uint32_t sourceVersion;
  const char16_t* sourceName;
  const char16_t* sourcePatterns;
  std::uint32_t destinationVersion;
  const char16_t* destinationName;
  const char16_t* destinationPatterns;
  bool (*convert)(const ConvertArgs*);
};

[[maybe_unused]] bool refuse(const ConvertArgs* args) {
  readAll(args);
  return false;
}
[[maybe_unused]] bool fromA(const ConvertArgs* args) { return untag(args, "A:"); }
[[maybe_unused]] bool toA(const ConvertArgs* args) { return addTag(args, "A:"); }
[[maybe_unused]] bool fromB(const ConvertArgs* args) { return untag(args, "B:"); }
[[maybe_unused]] bool toB(const ConvertArgs* args) { return addTag(args, "B:"); }
[[maybe_unused]] bool fromText(const ConvertArgs* args) { return untag(args, "TEXT:"); }
// Takes any bytes, even none, as an empty list (ver 1.0: version 1, four
// zero counts).
[[maybe_unused]] bool anything(const ConvertArgs* args) {
  readAll(args);
  writeAll(args, std::string("\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
  return true;
}

#if defined(FAKE_CHAIN_A)
// "Fake A" 0x150 between ver 1.0 and "Fake B" 0x120 (which FAKE_CHAIN_B
// reads), and a named format "Fake Text" that only reads.
const Interface kInterfaces[] = {
    {0x150, u"Fake A", u"*.fa", 0x201, kNativeName, kNativePatterns, fromA},
    {0x201, kNativeName, kNativePatterns, 0x150, u"Fake A", u"*.fa", toA},
    {0x150, u"Fake A", u"*.fa", 0x120, u"Fake B", u"*.fb", toB},
    {0, u"Fake Text", u"*.txt,notes", 0x201, kNativeName, kNativePatterns, fromText},
};
#elif defined(FAKE_CHAIN_B)
const Interface kInterfaces[] = {
    {0x120, u"Fake B", u"*.fb", 0x150, u"Fake A", u"*.fa", fromB},
    {0x130, u"Fake Refusing", u"*.fz", 0x201, kNativeName, kNativePatterns, refuse},
};
#elif defined(FAKE_ANYTHING)
// A reader that checks nothing, like a plain keyword list's.
const Interface kInterfaces[] = {
    {0, u"Fake Anything", u"*.any", 0x201, kNativeName, kNativePatterns, anything},
};
#elif defined(FAKE_EXPLAINING)
// A library of the system's own kind, which says why its last conversion
// failed: one interface refuses everything naming a line, the other runs
// out of memory on data that begins with "big" and refuses the rest.
ConvertFailure lastFailure = kConvertSucceeded;
const char16_t* lastDetail = u"";
bool refuseNamingALine(const ConvertArgs* args) {
  readAll(args);
  lastFailure = kConvertBadData;
  lastDetail = u"3行目: 列の数が4つではありません。";
  return false;
}
bool runOutOfMemory(const ConvertArgs* args) {
  lastFailure = readAll(args).compare(0, 3, "big") == 0 ? kConvertOutOfMemory : kConvertBadData;
  lastDetail = u"";
  return false;
}
const Interface kInterfaces[] = {
    {0x1B0, u"Fake Explaining", u"*.fe", 0x201, kNativeName, kNativePatterns, refuseNamingALine},
    {0x1C0, u"Fake Out Of Memory", u"*.oom", 0x201, kNativeName, kNativePatterns, runOutOfMemory},
};
#elif defined(FAKE_THROWING_CONVERT)
[[maybe_unused]] bool throwing(const ConvertArgs*) {
  throw std::runtime_error("a conversion that throws");
}
const Interface kInterfaces[] = {
    {0x1A0, u"Fake Throwing", u"*.ft", 0x201, kNativeName, kNativePatterns, throwing},
};
#elif defined(FAKE_NULL_STRINGS)
const Interface kInterfaces[] = {
    {0x140, nullptr, nullptr, 0x201, nullptr, nullptr, refuse},
};
#elif defined(FAKE_SELF_CONVERSION)
// The second interface converts a format into itself: the rest is not
// taken, the first stays.
const Interface kInterfaces[] = {
    {0x160, u"Fake Self 1", u"*.s1", 0x201, kNativeName, kNativePatterns, refuse},
    {0x170, u"Fake Self 2", u"*.s2", 0x170, u"Fake Self 2", u"*.s2", refuse},
    {0x180, u"Fake Self 3", u"*.s3", 0x201, kNativeName, kNativePatterns, refuse},
};
#else
// FAKE_NEGATIVE_COUNT, FAKE_HUGE_COUNT, FAKE_THROWING, FAKE_MISSING_CONVERT,
// FAKE_LONG_TEXT and FAKE_DEPENDENT answer from one interface.
const Interface kInterfaces[] = {
    {0x190, u"Fake One", u"*.one", 0x201, kNativeName, kNativePatterns, refuse},
};
#endif

constexpr std::int32_t kCount =
    static_cast<std::int32_t>(sizeof kInterfaces / sizeof kInterfaces[0]);

#if defined(FAKE_LONG_TEXT)
// 5 000 units, one past the limit and more.
const std::u16string& longName() {
  static const std::u16string name(5000, u'x');
  return name;
}
#endif

}  // namespace

#if defined(FAKE_DEPENDENT)
extern "C" std::int32_t FakeDependencyValue();
#endif

FAKE_EXPORT std::int32_t LINTEL_CDECL GetInterfaceCount() {
#if defined(FAKE_NEGATIVE_COUNT)
  return -5;
#elif defined(FAKE_HUGE_COUNT)
  return 1000000;
#elif defined(FAKE_THROWING)
  throw std::runtime_error("a filter that throws");
#elif defined(FAKE_DEPENDENT)
  return FakeDependencyValue();
#elif defined(FAKE_LONG_TEXT)
  return 2;
#else
  return kCount;
#endif
}

FAKE_EXPORT void LINTEL_CDECL GetFilterInfo(std::int32_t index, FilterInfo* out) {
  if (out == nullptr || index < 0) return;
  const Interface& i = kInterfaces[index % kCount];
  *out = FilterInfo{i.sourceVersion,      i.sourceName,      i.sourcePatterns,
                    i.destinationVersion, i.destinationName, i.destinationPatterns};
#if defined(FAKE_HUGE_COUNT)
  // Every interface a format of its own, none of them ver 1.0.
  out->sourceVersion = 0x1000 + static_cast<std::uint32_t>(index);
#elif defined(FAKE_DEPENDENT)
  out->sourceVersion += static_cast<std::uint32_t>(index);
#endif
#if defined(FAKE_LONG_TEXT)
  if (index == 0) out->sourceName = longName().c_str();
  if (index == 1) out->sourceVersion = 0x191;
#endif
}

#if !defined(FAKE_MISSING_CONVERT)
FAKE_EXPORT bool LINTEL_CDECL Convert(std::int32_t index, const ConvertArgs* args) {
  if (index < 0 || index >= kCount || args == nullptr) return false;
  return kInterfaces[index].convert(args);
}
#endif

#if defined(FAKE_EXPLAINING)
FAKE_EXPORT void LINTEL_CDECL GetLastConvertMessage(ConvertMessage* out) {
  *out = ConvertMessage{lastFailure, lastDetail};
}
#endif

#endif
