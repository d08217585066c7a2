// The C interface of a conversion filter library (Lintel.dll and any other
// filter the keyword manager finds in "DB_Filters").
//
// Rules of the interface:
// - Exports by undecorated name: GetInterfaceCount, GetFilterInfo, Convert.
//   Every export and both callbacks use the C calling convention (the caller
//   removes the arguments).
// - Only the types declared here cross: 32-bit integers, one-byte bool,
//   pointers to the two records, and NUL-terminated UTF-16 strings.
// - Memory: the strings a FilterInfo points to belong to the library and stay
//   valid while it is loaded; the caller copies them before unloading it. The
//   ConvertArgs record, its context and every buffer passed to a callback
//   belong to the caller; the filter keeps none of them beyond the call, and
//   keeps no state between calls at all.
// - Failure: Convert returns false; nothing else is reported, and no
//   exception ever leaves a call. Bytes written before a failure stay
//   written, so a caller keeps the output aside until Convert returns true.
// - Indices: 0 to GetInterfaceCount() - 1. Convert answers false for any
//   other index; GetFilterInfo leaves the record untouched.
// - Optional: GetLastConvertMessage, exported by the system's own libraries
//   only. The three exports above work as they always did without it; a
//   caller that finds it may ask, right after a Convert that returned false
//   and before unloading the library, why that conversion failed (the text
//   names the line of a bad table row; memory exhaustion is told apart from
//   bad data). It answers for the last Convert of the calling thread.
#ifndef RUVO_FILTERS_FILTER_ABI_H
#define RUVO_FILTERS_FILTER_ABI_H

#include <cstddef>
#include <cstdint>

// Explicit where the platform has more than one calling convention (32-bit
// Windows); elsewhere the C convention is the only one.
#if defined(_WIN32) && !defined(_WIN64)
#define LINTEL_CDECL __cdecl
#else
#define LINTEL_CDECL
#endif

extern "C" {

// One conversion: a source format and a destination format, each named by
// version number (0 for formats outside the database's version sequence),
// name and file patterns separated by ",".
struct FilterInfo {
  std::uint32_t sourceVersion;
  const char16_t* sourceName;
  const char16_t* sourcePatterns;
  std::uint32_t destinationVersion;
  const char16_t* destinationName;
  const char16_t* destinationPatterns;
};

// Delivers up to count bytes of the source into buffer and returns how many
// it delivered; fewer than count only at the end of the source.
typedef std::uint32_t(LINTEL_CDECL* FilterReadCallback)(void* context, void* buffer,
                                                        std::uint32_t count);
// Takes all count bytes of the result.
typedef void(LINTEL_CDECL* FilterWriteCallback)(void* context, const void* buffer,
                                                std::uint32_t count);

// The filter reads these three fields only; a caller may keep fields of its
// own behind them.
struct ConvertArgs {
  void* context;  // handed back as the first argument of both callbacks
  FilterReadCallback read;
  FilterWriteCallback write;
};

// What GetLastConvertMessage tells about the last Convert.
enum ConvertFailure : std::int32_t {
  kConvertSucceeded = 0,
  // The data is no valid source of the interface (or the result could not be
  // written in the destination format).
  kConvertBadData = 1,
  // Memory ran out: nothing is known about the data.
  kConvertOutOfMemory = 2,
};

struct ConvertMessage {
  std::int32_t failure;  // a ConvertFailure
  // NUL-terminated, empty when the library has nothing to say; owned by the
  // library and valid until the thread's next Convert or until unloading.
  const char16_t* detail;
};

typedef std::int32_t(LINTEL_CDECL* GetInterfaceCountFunction)();
typedef void(LINTEL_CDECL* GetFilterInfoFunction)(std::int32_t index, FilterInfo* out);
typedef bool(LINTEL_CDECL* ConvertFunction)(std::int32_t index, const ConvertArgs* args);
typedef void(LINTEL_CDECL* GetLastConvertMessageFunction)(ConvertMessage* out);

}  // extern "C"

static_assert(sizeof(bool) == 1, "Convert's result is one byte");
static_assert(sizeof(void*) != 4 || sizeof(FilterInfo) == 24, "the 32-bit FilterInfo is 24 bytes");
static_assert(sizeof(void*) != 4 ||
                  offsetof(ConvertArgs, write) + sizeof(FilterWriteCallback) == 12,
              "the three fields of the 32-bit ConvertArgs take 12 bytes");
static_assert(sizeof(void*) != 4 || sizeof(ConvertMessage) == 8,
              "the 32-bit ConvertMessage is 8 bytes");

#endif
