// The keyword manager's command line: a file (or the standard input) to
// load at start, in a given or detected format, and a target (a file or the
// standard output) that the database is saved to when the window closes.
// The launcher starts the editor with its database path and "/autosave";
// the same options make the program a converter between formats.
//
// Options are "/" and a name, exactly and case-sensitively; every other
// token is a value for the member the last value option named (the file to
// load until one is named), and replaces that member's earlier value.
#ifndef RUVO_KEYWORD_MANAGER_CORE_APP_CMD_LINE_H
#define RUVO_KEYWORD_MANAGER_CORE_APP_CMD_LINE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utility/exception.h"

class AppCmdLine {
 public:
  // Kind BadFormat, so that the message ends in the bad-format clause.
  class BadCmdLineException : public tansy::Exception {
   public:
    explicit BadCmdLineException(std::u16string detail);
  };

  // The version members' "not given".
  static constexpr std::uint32_t kNoVersion = 0xFFFF;

  bool load_stdin = false;
  std::u16string load_path;
  std::uint32_t load_type_version = kNoVersion;
  std::u16string load_type_name;
  bool autosave = false;
  bool save_stdout = false;
  std::u16string save_path;
  std::uint32_t save_type_version = kNoVersion;
  std::u16string save_type_name;

  // The command line after the program's name: tokenized, every token
  // parsed, then the autosave target completed (an autosave without a
  // target saves where the data came from). Throws BadCmdLineException.
  static AppCmdLine parse(std::u16string_view line);

  // The tokens in order: white space separates; a token that starts with a
  // double quote or an apostrophe runs to the next same mark (or the end),
  // and whatever follows that mark starts the next token.
  static std::vector<std::u16string> tokenize(std::u16string_view line);

  // One token: an option, a value, or (empty) nothing.
  void parseToken(std::u16string_view token);
  // After the last token.
  void finish();

  // "未知のオプション \"name\"が指定されました。" and the other details.
  static std::u16string unknownOptionText(std::u16string_view name);
  static constexpr char16_t kNoAutosaveTargetText[] =
      u"終了時自動保存が有効になっていますが、保存対象が設定されていません。";
  static constexpr char16_t kUnsupportedLoadTypeText[] =
      u"サポートしていない形式でファイルを開こうとしました。";
  static constexpr char16_t kUnsupportedSaveTypeText[] =
      u"サポートしていない形式でファイルを自動保存しようとしました。";

 private:
  enum class Target {
    loadPath,
    loadTypeVersion,
    loadTypeName,
    savePath,
    saveTypeVersion,
    saveTypeName
  };

  void setValue(std::u16string_view value);

  Target target_ = Target::loadPath;
};

#endif
