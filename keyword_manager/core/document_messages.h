// The keyword manager's words for a database loaded or saved, or not: its
// status bar and boxes show them, and the converter, which loads and saves
// as the keyword manager does, says the same.
#ifndef RUVO_KEYWORD_MANAGER_CORE_DOCUMENT_MESSAGES_H
#define RUVO_KEYWORD_MANAGER_CORE_DOCUMENT_MESSAGES_H

#include <string>

namespace document_message {

// The completion texts close an ASCII "(" with ")", the failure texts a
// full-width "（" with the same ASCII ")".
std::u16string loaded(const std::u16string& path, const std::u16string& date);
std::u16string loadFailed(const std::u16string& path, const std::u16string& error);
std::u16string saved(const std::u16string& path, const std::u16string& date);
std::u16string saveFailed(const std::u16string& path, const std::u16string& error);
std::u16string stdoutWritten(const std::u16string& date);
std::u16string stdoutFailed(const std::u16string& error);
// The command line's failures at start-up: ASCII "(" for a bad command
// line, the full-width "（" for a failed load (from standard input, which
// has no name), both closed by ASCII ")".
std::u16string badCommandLine(const std::u16string& error);
std::u16string startUpLoadFailed(const std::u16string& error);

}  // namespace document_message

#endif
