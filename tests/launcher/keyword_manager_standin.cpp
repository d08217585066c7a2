// Stands in for RuvoKeyEdit.exe in the hand-off tests: takes the database
// path and "/autosave" as the keyword manager does, records its command line
// beside the file, adds one command and saves the file back.
#include <windows.h>

#include <string>

#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || std::wstring(argv[2]) != L"/autosave") return 2;
  const std::u16string path = tansy::normalizePath(reinterpret_cast<const char16_t*>(argv[1]));
  try {
    {
      const std::u16string line = reinterpret_cast<const char16_t*>(GetCommandLineW());
      tansy::FileOutputStream out(path + u".args", tansy::file_disposition::createAlways, 0);
      out.write(line.data(), line.size() * sizeof(char16_t));
    }
    CommandDatabase db;
    {
      tansy::FileInputStream in(path, tansy::file_share::read);
      readDatabaseFile(in, db);
    }
    db.addCommand({u"edited", u"C:/edited/tool.exe", u"", u"added by the editor"});
    tansy::FileOutputStream out(path, tansy::file_disposition::createAlways, 0);
    writeDatabaseFile(db, out);
  } catch (...) {
    return 3;
  }
  // The keyword manager's exit code carries nothing.
  return 1;
}
