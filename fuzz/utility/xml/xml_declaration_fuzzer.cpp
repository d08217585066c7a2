// The declaration parser over UTF-16LE bytes; what it accepts must have the
// one shape, so a successful parse is checked by writing the declaration
// back (version and encoding in double quotes give the same parts).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "utility/exception.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"
#include "utility/xml/xml_declaration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tansy::MemoryInputStream bytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                 false);
  tansy::LookaheadReader source(bytes);
  tansy::XmlDeclaration decl;
  try {
    tansy::parseXmlDeclaration(source, decl);
  } catch (const tansy::Exception&) {
    return 0;
  }
  if (decl.encoding.empty()) return 0;
  tansy::MemoryOutputStream out;
  tansy::writeXmlDeclaration(out, decl.version, decl.encoding);
  tansy::MemoryInputStream again(out.bytes());
  tansy::LookaheadReader reread(again);
  tansy::XmlDeclaration back;
  tansy::parseXmlDeclaration(reread, back);  // throws, and so fails, if the shape was not kept
  if (back.version != decl.version || back.encoding != decl.encoding) std::abort();
  return 0;
}
