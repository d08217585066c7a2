// Writes a small database of everyday commands to the path given, for
// driving the real Ruvo.exe by hand or from a script (the screenshot).
#include <windows.h>

#include <string>

#include "command_db/database_file_writer.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const std::u16string path = tansy::normalizePath(reinterpret_cast<const char16_t*>(argv[1]));
  try {
    CommandDatabase db;
    db.addCommand({u"notepad", u"C:/windows/notepad.exe", u"", u"メモ帳"});
    db.addCommand({u"notes", u"C:/users/Public/notes.txt", u"", u"覚え書き"});
    db.addCommand({u"nslookup", u"C:/windows/system32/nslookup.exe", u"", u""});
    db.addCommand({u"control", u"C:/windows/system32/control.exe", u"", u"コントロールパネル"});
    db.addCommand({u"network", u"C:/windows/system32/ncpa.cpl", u"", u"ネットワーク接続"});
    db.addCommand({u"news", u"https://example.com/news?lang=ja", u"", u"ニュース"});
    db.addCommand({u"regedit", u"C:/windows/regedit.exe", u"", u"レジストリ エディタ"});
    tansy::FileOutputStream out(path, tansy::file_disposition::createAlways, 0);
    writeDatabaseFile(db, out);
  } catch (...) {
    return 3;
  }
  return 0;
}
