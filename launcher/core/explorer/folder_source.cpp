#include "launcher/core/explorer/folder_source.h"

#include "utility/file/file_system_api.h"
#include "utility/last_error.h"

namespace {

class SystemFolderSource : public FolderSource {
 public:
  bool list(const std::u16string& folder, FolderEntrySink& sink) override {
    namespace fs = tansy::file_system;
    fs::FoundData found;
    const fs::DirectoryScanHandle scan = fs::findFirst(folder, found);
    // Nothing at all to list is an empty folder, not a failure.
    if (!scan) return tansy::lastError() == tansy::error_code::noMoreFiles;
    do {
      sink.add(found.name, found.info.attributes);
    } while (fs::findNext(*scan, found));
    // Only the end of the listing ends it well: an error part-way (a share
    // that went away) leaves the listing incomplete.
    return tansy::lastError() == tansy::error_code::noMoreFiles;
  }
};

}  // namespace

std::shared_ptr<FolderSource> systemFolderSource() {
  return std::make_shared<SystemFolderSource>();
}
