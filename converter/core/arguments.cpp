#include "converter/core/arguments.h"

#include <utility>

#include "utility/text/quoted.h"

namespace converter {

namespace {

using tansy::quoted;

// The options that take a value, and where it goes.
struct ValueOption {
  std::u16string_view name;
  std::optional<std::u16string> Arguments::*member;
};
constexpr ValueOption kValueOptions[] = {
    {u"--from", &Arguments::from},
    {u"--to", &Arguments::to},
    {u"--filters", &Arguments::filters},
};

const ValueOption* findValueOption(std::u16string_view name) {
  for (const ValueOption& option : kValueOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

UsageError::UsageError(std::u16string detail, std::u16string hint)
    : tansy::Exception(tansy::ErrorKind::BadUsage, std::move(detail)), hint_(std::move(hint)) {}

Arguments parseArguments(const std::vector<std::u16string>& arguments) {
  Arguments result;
  bool list = false;
  std::vector<std::u16string> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::u16string& argument = arguments[i];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == u'-';
    if (!isOption) {
      files.push_back(argument);
      continue;
    }
    if (argument == u"--") {
      optionsEnded = true;
    } else if (argument == u"--help" || argument == u"-h") {
      Arguments help;
      help.mode = Arguments::Mode::Help;
      return help;
    } else if (argument == u"--version") {
      Arguments version;
      version.mode = Arguments::Mode::Version;
      return version;
    } else if (argument == u"--list") {
      if (list) throw UsageError(u"オプション \"--list\" が2回以上指定されました。");
      list = true;
    } else {
      const std::size_t equals = argument.find(u'=');
      const std::u16string_view name = std::u16string_view(argument).substr(0, equals);
      const ValueOption* option = findValueOption(name);
      // The keyword manager's wording for an option it does not know.
      if (option == nullptr)
        throw UsageError(u"未知のオプション " + quoted(name) + u"が指定されました。");
      std::u16string value;
      if (equals != std::u16string::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      }
      if (value.empty())
        throw UsageError(u"オプション " + quoted(name) + u" に値が指定されていません。");
      std::optional<std::u16string>& target = result.*(option->member);
      if (target) throw UsageError(u"オプション " + quoted(name) + u" が2回以上指定されました。");
      target = std::move(value);
    }
  }

  if (list) {
    if (!files.empty() || result.from || result.to) {
      throw UsageError(u"--list には入力、出力、--from、--to を指定できません。");
    }
    result.mode = Arguments::Mode::List;
    return result;
  }
  if (files.size() != 2) throw UsageError(u"入力と出力を1つずつ指定してください。");
  if (files[0].empty() || files[1].empty()) throw UsageError(u"空のファイル名が指定されました。");
  result.input = std::move(files[0]);
  result.output = std::move(files[1]);
  return result;
}

}  // namespace converter
