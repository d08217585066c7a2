#include "keyword_manager/core/app_cmd_line.h"

#include <utility>

#include "keyword_manager/core/number_text.h"
#include "utility/text/char_class.h"

AppCmdLine::BadCmdLineException::BadCmdLineException(std::u16string detail)
    : tansy::Exception(tansy::ErrorKind::BadFormat, std::move(detail)) {}

std::u16string AppCmdLine::unknownOptionText(std::u16string_view name) {
  return u"未知のオプション \"" + std::u16string(name) + u"\"が指定されました。";
}

std::vector<std::u16string> AppCmdLine::tokenize(std::u16string_view line) {
  std::vector<std::u16string> tokens;
  std::size_t i = 0;
  const std::size_t end = line.size();
  for (;;) {
    while (i < end && tansy::isSpaceUnit(line[i])) ++i;
    if (i == end) return tokens;
    std::size_t stop;
    std::size_t begin;
    if (line[i] == u'"' || line[i] == u'\'') {
      const char16_t quote = line[i];
      begin = i + 1;
      stop = line.find(quote, begin);
      if (stop == std::u16string_view::npos) stop = end;
    } else {
      begin = i;
      stop = begin;
      while (stop < end && !tansy::isSpaceUnit(line[stop])) ++stop;
    }
    tokens.emplace_back(line.substr(begin, stop - begin));
    if (stop >= end) return tokens;
    // Past the closing quote or the white space that ended the token.
    i = stop + 1;
  }
}

void AppCmdLine::parseToken(std::u16string_view token) {
  if (token.empty()) return;
  if (token[0] != u'/') {
    setValue(token);
    return;
  }
  const std::u16string_view name = token.substr(1);
  if (name == u"load_path") {
    target_ = Target::loadPath;
  } else if (name == u"load_type_version") {
    target_ = Target::loadTypeVersion;
  } else if (name == u"load_type_name") {
    target_ = Target::loadTypeName;
  } else if (name == u"load_stdin") {
    load_stdin = true;
  } else if (name == u"save_path") {
    target_ = Target::savePath;
  } else if (name == u"save_type_version") {
    target_ = Target::saveTypeVersion;
  } else if (name == u"save_type_name") {
    target_ = Target::saveTypeName;
  } else if (name == u"autosave") {
    autosave = true;
  } else if (name == u"save_stdout") {
    save_stdout = true;
  } else {
    throw BadCmdLineException(unknownOptionText(name));
  }
}

void AppCmdLine::setValue(std::u16string_view value) {
  switch (target_) {
    case Target::loadPath:
      load_path = value;
      return;
    case Target::loadTypeVersion:
      load_type_version = truncatedDecimal(value);
      return;
    case Target::loadTypeName:
      load_type_name = value;
      return;
    case Target::savePath:
      save_path = value;
      return;
    case Target::saveTypeVersion:
      save_type_version = truncatedDecimal(value);
      return;
    case Target::saveTypeName:
      save_type_name = value;
      return;
  }
}

void AppCmdLine::finish() {
  if (!autosave || !save_path.empty() || save_stdout) return;
  if (!load_stdin && load_path.empty()) throw BadCmdLineException(kNoAutosaveTargetText);
  // The save goes where the data came from.
  save_path = load_path;
  save_stdout = load_stdin;
}

AppCmdLine AppCmdLine::parse(std::u16string_view line) {
  AppCmdLine parsed;
  for (const std::u16string& token : tokenize(line)) parsed.parseToken(token);
  parsed.finish();
  return parsed;
}
