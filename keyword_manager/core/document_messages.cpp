#include "keyword_manager/core/document_messages.h"

#include "utility/text/quoted.h"

namespace document_message {

std::u16string loaded(const std::u16string& path, const std::u16string& date) {
  return tansy::quoted(path) + u" の読み込みが完了しました。(" + date + u")";
}
std::u16string loadFailed(const std::u16string& path, const std::u16string& error) {
  return tansy::quoted(path) + u" の読み込みに失敗しました。（" + error + u")";
}
std::u16string saved(const std::u16string& path, const std::u16string& date) {
  return tansy::quoted(path) + u" の保存が完了しました。(" + date + u")";
}
std::u16string saveFailed(const std::u16string& path, const std::u16string& error) {
  return tansy::quoted(path) + u" の書き込みに失敗しました。（" + error + u")";
}
std::u16string stdoutWritten(const std::u16string& date) {
  return u"標準出力へのデータ出力が完了しました。(" + date + u")";
}
std::u16string stdoutFailed(const std::u16string& error) {
  return u"標準出力へのデータの書き込みに失敗しました。（" + error + u")";
}
std::u16string badCommandLine(const std::u16string& error) {
  return u"起動時のパラメータが不正です。(" + error + u")";
}
std::u16string startUpLoadFailed(const std::u16string& error) {
  return u"読み込みに失敗しました。（" + error + u")";
}

}  // namespace document_message
