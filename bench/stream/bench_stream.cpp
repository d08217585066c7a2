// Throughput of the text readers over a 50 MB in-memory input: the CP932
// decoder (lines of Japanese and ASCII text), and UTF-16 units scanned in
// place, through the line reader and through a plain consume loop.
// Run with --benchmark_repetitions=N for medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "utility/stream/ansi_decoder.h"
#include "utility/stream/line_reader.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"

namespace {

constexpr std::size_t inputSize = 50u << 20;

// Keyword-file-like lines: Japanese words, ASCII paths, CR LF.
const std::string& cp932Text() {
  static const std::string text = [] {
    const std::string line =
        "\x83\x81\x83\x82\x92\xa0,C:/Program Files/\x83\x81\x83\x82/notepad.exe,"
        "\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8\x83\x4a\x83\x69 comment\r\n";
    std::string out;
    out.reserve(inputSize + line.size());
    while (out.size() < inputSize) out += line;
    return out;
  }();
  return text;
}

const std::string& utf16Text() {
  static const std::string text = [] {
    const std::u16string line =
        u"メモ帳,C:/Program Files/メモ/notepad.exe,漢字かなカナ comment\r\n";
    const std::string bytes(reinterpret_cast<const char*>(line.data()), line.size() * 2);
    std::string out;
    out.reserve(inputSize + bytes.size());
    while (out.size() < inputSize) out += bytes;
    return out;
  }();
  return text;
}

// Pulls every window of the reader through, as a scanner would.
std::size_t consumeAll(tansy::LookaheadReader& reader) {
  std::size_t total = 0;
  for (;;) {
    const tansy::LookaheadReader::Window w = reader.extendWindow(reader.window().size + 2048);
    if (w.size == 0) return total;
    total += w.size;
    reader.consume(w.size);
  }
}

void BM_AnsiDecoder(benchmark::State& state) {
  const std::string& text = cp932Text();
  for (auto _ : state) {
    tansy::ViewInputStream source(text, false);
    tansy::AnsiDecoder decoder(source);
    benchmark::DoNotOptimize(consumeAll(decoder));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_AnsiDecoderLines(benchmark::State& state) {
  const std::string& text = cp932Text();
  for (auto _ : state) {
    tansy::ViewInputStream source(text, false);
    tansy::AnsiDecoder decoder(source);
    tansy::LineReader lines(decoder, tansy::LineEnd::Detect);
    std::size_t count = 0;
    while (!lines.isEnd()) count += lines.readLine().size();
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Utf16Lines(benchmark::State& state) {
  const std::string& text = utf16Text();
  for (auto _ : state) {
    tansy::ViewInputStream source(text, false);
    tansy::LookaheadReader units(source);
    tansy::LineReader lines(units, tansy::LineEnd::CrLf);
    std::size_t count = 0;
    while (!lines.isEnd()) count += lines.readLine().size();
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Utf16Consume(benchmark::State& state) {
  const std::string& text = utf16Text();
  for (auto _ : state) {
    tansy::ViewInputStream source(text, false);
    tansy::LookaheadReader units(source);
    benchmark::DoNotOptimize(consumeAll(units));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_AnsiDecoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiDecoderLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf16Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf16Consume)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
