// Drives an XmlReader over arbitrary data the way its callers do: at every
// step it reads or skips the name, the attributes, the text or the whole
// element, or looks for an element by name, taking each choice from a tape
// of bytes. Whatever the data, the walk must end in a tansy::Exception or
// at the end of the document.
#ifndef FUZZ_XML_XML_WALKER_H
#define FUZZ_XML_XML_WALKER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "utility/xml/xml_reader.h"

namespace xml_fuzz {

class ChoiceTape {
 public:
  ChoiceTape(const std::uint8_t* bytes, std::size_t n) : bytes_(bytes), n_(n) {}
  // A choice among `options`; an empty tape always picks the first.
  unsigned pick(unsigned options) {
    if (n_ == 0) return 0;
    const unsigned value = bytes_[next_ % n_] + static_cast<unsigned>(next_ / n_);
    ++next_;
    return value % options;
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t n_;
  std::size_t next_ = 0;
};

inline void walkDocument(tansy::XmlReader& r, ChoiceTape& tape) {
  std::u16string name, value;
  std::vector<std::uint8_t> bytes;
  std::size_t depth = 0;

  // After a start tag has begun: its name, then its attributes.
  auto enterElement = [&]() {
    if (tape.pick(2) == 0) {
      r.readElementName(name);
    } else {
      r.skipElementName();
    }
    ++depth;
    if (tape.pick(3) == 0) {
      r.skipAttributes();
      return;
    }
    while (r.readAttributeName(name)) {
      if (tape.pick(2) == 0) {
        r.readAttributeValue(value);
      } else {
        r.skipAttributeValue();
      }
    }
  };
  // After an element's content ended (next() gave 0).
  auto leave = [&]() -> bool {
    if (depth == 0) return false;
    --depth;
    return true;
  };

  for (;;) {
    switch (tape.pick(6)) {
      case 0:
      case 1: {
        const tansy::XmlReader::Token t = r.next();
        if (t == tansy::XmlReader::startTag) {
          enterElement();
        } else if (t == tansy::XmlReader::textFollows) {
          switch (tape.pick(3)) {
            case 0:
              r.readText(value);
              break;
            case 1:
              r.skipText();
              break;
            default:
              r.readHexText(bytes);
              break;
          }
          if (bytes.size() > 4096) bytes.clear();
        } else if (!leave()) {
          return;
        }
        break;
      }
      case 2:
        if (r.nextElement()) {
          enterElement();
        } else if (!leave()) {
          return;
        }
        break;
      case 3:
        if (r.nextText()) {
          r.readText(value);
        } else if (!leave()) {
          return;
        }
        break;
      case 4:
        r.skipElement();
        if (!leave()) return;
        break;
      default:
        if (tansy::findElement(r, tape.pick(2) == 0 ? u"a" : u"item")) {
          ++depth;
          r.skipAttributes();
        } else if (!leave()) {
          return;
        }
        break;
    }
  }
}

}  // namespace xml_fuzz

#endif
