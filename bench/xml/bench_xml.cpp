// Reading and writing a UTF-16 document of 100 000 elements with four
// attributes each (about 20 MB), and pugixml parsing the same bytes as the
// yardstick for the reader. Throughput is in MB/s (10^6 bytes) of the
// document's UTF-16 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "utility/stream/input_stream.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"
#include "utility/stream/utf16_stream.h"
#include "utility/xml/xml_reader.h"
#include "utility/xml/xml_writer.h"

namespace {

constexpr int kElements = 100000;

struct Row {
  std::u16string keyword, path, args, comment;
};

std::u16string number(int i) {
  std::u16string s;
  for (int d = 100000; d > 0; d /= 10) s += static_cast<char16_t>(u'0' + i / d % 10);
  return s;
}

const std::vector<Row>& rows() {
  static const std::vector<Row> r = [] {
    std::vector<Row> v;
    for (int i = 0; i < kElements; ++i) {
      const std::u16string n = number(i);
      v.push_back({u"keyword" + n, u"C:/Tools/tool" + n + u".exe", u"/q \"%1\"",
                   u"説明 " + n + u" & 補足"});
    }
    return v;
  }();
  return r;
}

void writeDocument(tansy::Utf16Writer& sink) {
  tansy::XmlWriter w(sink);
  w.startElement(u"FilterDatabase");
  w.closeStartTag();
  for (const Row& row : rows()) {
    w.startElement(u"item");
    w.attribute(u"keyword", row.keyword);
    w.attribute(u"path", row.path);
    w.attribute(u"args", row.args);
    w.attribute(u"comment", row.comment);
    w.closeEmptyElement();
  }
  w.endElement(u"FilterDatabase");
  w.flush();
}

const std::string& document() {
  static const std::string bytes = [] {
    tansy::MemoryOutputStream out;
    tansy::Utf16Writer utf16(out);
    writeDocument(utf16);
    return out.bytes();
  }();
  return bytes;
}

void setThroughput(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// As a database reader would: every name and value copied out.
void BM_XmlRead(benchmark::State& state) {
  const std::string& bytes = document();
  std::u16string name, value;
  for (auto _ : state) {
    tansy::ViewInputStream in(bytes, false);
    tansy::LookaheadReader source(in);
    tansy::skipByteOrderMark(source);
    tansy::XmlReader r(source);
    std::size_t items = 0, units = 0;
    if (!tansy::findElement(r, u"FilterDatabase")) state.SkipWithError("no root");
    r.skipAttributes();
    while (r.nextElement()) {
      r.readElementName(name);
      while (r.readAttributeName(name)) {
        r.readAttributeValue(value);
        units += value.size();
      }
      r.next();
      ++items;
    }
    if (items != kElements) state.SkipWithError("wrong element count");
    benchmark::DoNotOptimize(units);
  }
  setThroughput(state, bytes.size());
}
BENCHMARK(BM_XmlRead)->Unit(benchmark::kMillisecond);

void BM_XmlWrite(benchmark::State& state) {
  rows();
  std::size_t size = 0;
  for (auto _ : state) {
    tansy::MemoryOutputStream out;
    tansy::Utf16Writer utf16(out);
    writeDocument(utf16);
    size = out.bytes().size();
    benchmark::DoNotOptimize(out.bytes().data());
  }
  setThroughput(state, size);
}
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMillisecond);

// pugixml's own load of the same UTF-16 bytes into its DOM.
void BM_PugixmlParse(benchmark::State& state) {
  const std::string& bytes = document();
  for (auto _ : state) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf16_le);
    if (!result) state.SkipWithError(result.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  setThroughput(state, bytes.size());
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
