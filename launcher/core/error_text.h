// The texts of the launcher's error boxes: its own first line, then the
// composed message of whatever was thrown.
#ifndef RUVO_LAUNCHER_CORE_ERROR_TEXT_H
#define RUVO_LAUNCHER_CORE_ERROR_TEXT_H

#include <string>
#include <string_view>

namespace error_text {

constexpr std::u16string_view kCaption = u"エラー";
constexpr std::u16string_view kDatabaseLoad =
    u"コマンドデータベースの読み込み中にエラーが発生しました。\n";
constexpr std::u16string_view kDatabaseSave =
    u"コマンドデータベースの保存中にエラーが発生しました。\n";
constexpr std::u16string_view kSettingsLoad = u"設定ファイルの読み込み中にエラーが発生しました。\n";
constexpr std::u16string_view kSettingsSave = u"設定ファイルの保存中にエラーが発生しました。\n";
constexpr std::u16string_view kKeywordManagerStart =
    u"キーワードマネージャの起動に失敗しました。\n";

}  // namespace error_text

#endif
