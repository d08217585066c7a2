#include "converter/core/listing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "converter/core/exit_code.h"
#include "converter/core/type_names.h"
#include "ruvo_version.h"
#include "utility/text/value_conversion.h"

namespace converter {

using db_filter::DataType;
using db_filter::Manager;

namespace {

std::u16string padded(std::u16string_view text, std::size_t width) {
  std::u16string line(text);
  if (line.size() < width) line.append(width - line.size(), u' ');
  return line;
}

struct ExitCodeLine {
  ExitCode code;
  std::u16string_view meaning;
};
constexpr ExitCodeLine kExitCodeLines[] = {
    {kSuccess, u"変換が完了した (--help、--version、--list も)"},
    {kOtherFailure, u"そのほかの失敗 (変換フィルタのライブラリが読み込めない、メモリ不足など)"},
    {kUsageError, u"パラメータの誤り (未知のオプション、未知の形式、出力の形式が決まらないなど)"},
    {kInputUnreadable, u"入力が読み込めない (ファイルがない、読み込みエラー)"},
    {kBadData, u"入力のデータが不正 (形式に合わない、形式が判定できない、変換フィルタが拒んだ)"},
    {kNoConversion, u"入力の形式から出力の形式へ変換する変換フィルタがない"},
    {kWriteFailed, u"出力が書き込めない (元の出力ファイルはそのまま残る)"},
};

bool listed(const std::vector<const DataType*>& list, const DataType* type) {
  return std::find(list.begin(), list.end(), type) != list.end();
}

std::u16string accessText(const Manager& manager, const DataType* type) {
  if (type == &manager.allFormats()) return u"入力の形式を判定";
  const bool read = listed(manager.loadList(), type);
  const bool written = listed(manager.saveList(), type);
  if (read && written) return u"入力と出力";
  if (read) return u"入力のみ";
  if (written) return u"出力のみ";
  return u"変換なし";
}

}  // namespace

std::u16string usageText(std::u16string_view programName) {
  const std::u16string name(programName);
  return u"使い方: " + name + u" [--from 形式] [--to 形式] [--filters フォルダ] 入力|- 出力|-\n" +
         u"        " + name + u" --list [--filters フォルダ]\n" + u"        " + name +
         u" --help\n" + u"        " + name + u" --version\n";
}

std::u16string helpText(std::u16string_view programName) {
  const std::u16string name(programName);
  std::u16string text = usageText(programName);
  text +=
      u"\n"
      u"コマンドデータベースをファイルの形式から別の形式へ変換します。変換はすべてメモリの中で行い"
      u"、\n"
      u"成功したときだけ出力ファイルを一度に置き換えます "
      u"(失敗したときは元のファイルがそのまま残ります)。\n"
      u"入力に - を指定すると標準入力から、出力に - "
      u"を指定すると標準出力へ、バイト列をそのまま読み書きします。\n"
      u"- という名前のファイルは ./- と書きます。\n"
      u"\n"
      u"  --from 形式        "
      u"入力の形式。省くと、入力のファイル名のパターンと試し読みで判定します。\n"
      u"  --to 形式          出力の形式。省くと、出力のファイル名のパターンで決めます。\n"
      u"  --filters フォルダ  変換フィルタのライブラリのフォルダ。省くとプログラムと同じフォルダの "
      u"DB_Filters。\n"
      u"  --list             使える形式と変換フィルタを表示します。\n"
      u"  --help             この説明を表示します。\n"
      u"  --version          バージョンを表示します。\n"
      u"  --                 これより後の引数はすべてファイル名として扱います。\n"
      u"\n"
      u"形式は " +
      name +
      u" --list に表示される名前 (大文字と小文字を区別します) か、\n"
      u"次の別名 (大文字と小文字を区別しません) で指定します:\n";
  for (const TypeAlias& alias : typeAliases()) {
    text += u"  " + padded(alias.alias, 8) + std::u16string(alias.meaning) + u"\n";
  }
  text += u"\n終了コード:\n";
  for (const ExitCodeLine& line : kExitCodeLines) {
    text += u"  " + tansy::decimalText(static_cast<std::uint32_t>(line.code)) + u"  " +
            std::u16string(line.meaning) + u"\n";
  }
  return text;
}

std::u16string versionText(std::u16string_view programName) {
  return std::u16string(programName) + u" " + RUVO_VERSION_TEXT_U + u"\n";
}

std::u16string formatListText(const Manager& manager, std::u16string_view filterFolder) {
  std::u16string text = u"変換フィルタのフォルダ: " + std::u16string(filterFolder) + u"\n\n";
  text += u"形式 (別名、名前、使い方、ファイル名のパターン):\n";
  for (const DataType& type : manager.typeTable()) {
    const std::u16string_view alias = aliasOf(type);
    text += u"  " + padded(alias.empty() ? u"-" : alias, 8) + type.type_name + u"  [" +
            accessText(manager, &type) + u"]  " + db_filter::joinedPatterns(type) + u"\n";
  }
  text += u"\n変換フィルタ (変換元 -> 変換先  ライブラリ #インターフェイスID):\n";
  if (manager.interfaceTable().empty()) text += u"  (ありません)\n";
  for (const db_filter::FilterInterface& f : manager.interfaceTable()) {
    text += u"  " + f.source->type_name + u" -> " + f.destination->type_name + u"  " + f.dllPath +
            u" #" + tansy::decimalText(f.number) + u"\n";
  }
  return text;
}

}  // namespace converter
