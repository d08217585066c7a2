// The small INI-text model of .url files: named sections of (key, value)
// pairs, both kept in the order they were met. Names compare exactly (case
// matters). Duplicate keys are kept; lookups find the first.
#ifndef TANSY_UTILITY_SHELL_INI_DOCUMENT_H
#define TANSY_UTILITY_SHELL_INI_DOCUMENT_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "utility/stream/text_writer.h"

namespace tansy {

// Lines of a text without their line ends.
class LineSource {
 public:
  virtual ~LineSource();
  // The next line, or false after the last one.
  virtual bool nextLine(std::u16string& line) = 0;
};

class IniDocument {
 public:
  struct Section {
    std::u16string name;
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
  };

  // Adds the unnamed section that receives the pairs before the first
  // header, then reads every line: "[name]" selects (or appends) a section,
  // "key = value" adds a pair to it, blank lines, lines starting with "#" or
  // ";" and anything else are skipped. A value in double quotes loses them.
  void parse(LineSource& lines);

  // The first section of that name, or null.
  const Section* section(std::u16string_view name) const;
  Section* section(std::u16string_view name);
  // The value of the first key of that name in the first section of that
  // name, or null.
  const std::u16string* value(std::u16string_view sectionName, std::u16string_view key) const;

  // Appends a section, also when one of that name exists. The reference
  // stays valid while the document lives.
  Section& addSection(std::u16string name);
  // Appends the pair to the section.
  static void setValue(Section& section, std::u16string key, std::u16string value);

  // "[name]" LF, then "key = \"value\"" LF for every pair, then LF, for every
  // section in order.
  void write(TextWriter& writer) const;

  const std::deque<Section>& sections() const { return sections_; }

 private:
  Section& sectionForParse(std::u16string name);

  std::deque<Section> sections_;
  // First section of each name: a text of many headers stays linear.
  std::unordered_map<std::u16string, std::size_t> firstByName_;
};

}  // namespace tansy

#endif
