// Progress of a long conversion for a person watching standard error: one
// line, rewritten in place ("RuvoConvert: 変換中 45%"), erased again before
// anything else is written there. Shown only for inputs over
// kProgressThreshold bytes and only on a terminal; a script that captures
// standard error never sees it.
#ifndef RUVO_CONVERTER_CORE_PROGRESS_H
#define RUVO_CONVERTER_CORE_PROGRESS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "converter/core/converter_console.h"
#include "utility/stream/input_stream.h"

namespace converter {

inline constexpr std::uint64_t kProgressThreshold = std::uint64_t{1} << 20;

class Progress {
 public:
  // Nothing is shown until show() is called.
  Progress(ConverterConsole& console, std::u16string programName);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress();

  // From here on the line is written (when standard error is a terminal).
  void show();
  bool shown() const { return shown_; }

  // A new stage of the work: total bytes to go through, 0 when unknown
  // (the line then counts megabytes, or shows the label alone).
  void begin(std::u16string_view label, std::uint64_t total);
  // So many bytes of the stage done; the line changes only when the number
  // it shows does.
  void update(std::uint64_t done);
  // Erases the line.
  void clear();

 private:
  void draw(const std::u16string& text);

  ConverterConsole& console_;
  std::u16string programName_;
  bool shown_ = false;
  std::u16string label_;
  std::uint64_t total_ = 0;
  // The number the line shows (a percentage or megabytes), once drawn for
  // this stage: reads come in small pieces, and most change nothing.
  bool drawn_ = false;
  std::uint64_t shownValue_ = 0;
  std::size_t lastColumns_ = 0;
};

// An input stream over bytes in memory that reports how far it has been
// read: a conversion's first step reads its input through it.
class ProgressInputStream : public tansy::InputStream {
 public:
  // The bytes must outlive the stream.
  ProgressInputStream(std::string_view bytes, Progress& progress)
      : bytes_(bytes), progress_(progress) {}
  std::size_t read(void* buffer, std::size_t n) override;
  std::uint32_t available() override;

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  Progress& progress_;
};

}  // namespace converter

#endif
