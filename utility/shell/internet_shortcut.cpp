#include "utility/shell/internet_shortcut.h"

#include "utility/exception.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/file_mode.h"
#include "utility/stream/file_stream.h"
#include "utility/stream/line_reader.h"

namespace tansy {
namespace {

class ReaderLines : public LineSource {
 public:
  explicit ReaderLines(LineReader& reader) : reader_(reader) {}

  bool nextLine(std::u16string& line) override {
    if (done_) return false;
    line = reader_.readLine();
    // The last line is the one read without a line end.
    done_ = reader_.isEnd();
    return true;
  }

 private:
  LineReader& reader_;
  bool done_ = false;
};

}  // namespace

std::u16string readInternetShortcutUrl(InputStream& bytes) {
  AnsiDecoder text(bytes);
  LineReader reader(text, LineEnd::Detect);
  ReaderLines lines(reader);
  IniDocument document;
  document.parse(lines);
  const std::u16string* url = document.value(u"InternetShortcut", u"URL");
  if (!url) throw Exception(u"インターネットショートカットの解析に失敗しました。");
  return *url;
}

std::u16string readInternetShortcutUrl(std::u16string_view path) {
  FileInputStream file(std::u16string(path), file_share::read | file_share::write);
  return readInternetShortcutUrl(file);
}

IniDocument internetShortcutDocument(std::u16string_view url) {
  std::u16string line(url);
  for (char16_t& unit : line) {
    if (unit == u'\r' || unit == u'\n' || unit == u'\0') unit = u' ';
  }
  IniDocument document;
  IniDocument::setValue(document.addSection(u"DEFAULT"), u"BASEURL", line);
  IniDocument::setValue(document.addSection(u"InternetShortcut"), u"URL", line);
  return document;
}

}  // namespace tansy
