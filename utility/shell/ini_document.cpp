#include "utility/shell/ini_document.h"

#include "utility/text/char_class.h"

namespace tansy {
namespace {

std::u16string_view trimLeft(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpaceUnit(text[i])) ++i;
  return text.substr(i);
}

std::u16string_view trimRight(std::u16string_view text) {
  std::size_t n = text.size();
  while (n > 0 && isSpaceUnit(text[n - 1])) --n;
  return text.substr(0, n);
}

}  // namespace

LineSource::~LineSource() = default;

void IniDocument::parse(LineSource& lines) {
  Section* current = &addSection(std::u16string());
  std::u16string line;
  while (lines.nextLine(line)) {
    const std::u16string_view rest = trimLeft(line);
    if (rest.empty() || rest.front() == u'#' || rest.front() == u';') continue;
    if (rest.front() == u'[') {
      const std::u16string_view inside = trimLeft(rest.substr(1));
      const std::size_t close = inside.find(u']');
      if (close == std::u16string_view::npos) continue;
      current = &sectionForParse(std::u16string(trimRight(inside.substr(0, close))));
      continue;
    }
    const std::size_t equals = rest.find(u'=');
    if (equals == std::u16string_view::npos) continue;
    const std::u16string_view key = trimRight(rest.substr(0, equals));
    std::u16string_view value = trimRight(trimLeft(rest.substr(equals + 1)));
    if (value.size() > 1 && value.front() == u'"' && value.back() == u'"') {
      value = value.substr(1, value.size() - 2);
    }
    setValue(*current, std::u16string(key), std::u16string(value));
  }
}

const IniDocument::Section* IniDocument::section(std::u16string_view name) const {
  const auto found = firstByName_.find(std::u16string(name));
  return found == firstByName_.end() ? nullptr : &sections_[found->second];
}

IniDocument::Section* IniDocument::section(std::u16string_view name) {
  const auto found = firstByName_.find(std::u16string(name));
  return found == firstByName_.end() ? nullptr : &sections_[found->second];
}

const std::u16string* IniDocument::value(std::u16string_view sectionName,
                                         std::u16string_view key) const {
  const Section* found = section(sectionName);
  if (!found) return nullptr;
  for (const auto& pair : found->pairs) {
    if (pair.first == key) return &pair.second;
  }
  return nullptr;
}

IniDocument::Section& IniDocument::addSection(std::u16string name) {
  firstByName_.emplace(name, sections_.size());
  sections_.push_back(Section{std::move(name), {}});
  return sections_.back();
}

void IniDocument::setValue(Section& section, std::u16string key, std::u16string value) {
  section.pairs.emplace_back(std::move(key), std::move(value));
}

IniDocument::Section& IniDocument::sectionForParse(std::u16string name) {
  Section* found = section(name);
  return found ? *found : addSection(std::move(name));
}

void IniDocument::write(TextWriter& writer) const {
  for (const Section& section : sections_) {
    writer.write(u'[');
    writer.write(section.name);
    writer.write(u"]\n");
    for (const auto& pair : section.pairs) {
      writer.write(pair.first);
      writer.write(u" = \"");
      writer.write(pair.second);
      writer.write(u"\"\n");
    }
    writer.write(u'\n');
  }
}

}  // namespace tansy
