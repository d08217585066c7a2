// The settings reader on arbitrary bytes. Whatever it managed to read before
// an error must survive a write and a second read unchanged, since that is
// what the launcher does with it at its next shutdown and start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings/settings_reader.h"
#include "launcher/core/settings/settings_writer.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AppSetting setting;
  tansy::MemoryInputStream bytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                 false);
  try {
    readSettings(bytes, setting);
  } catch (const tansy::Exception&) {
    // Reported to the user; the record keeps what was read.
  }
  AppSetting again;
  tansy::MemoryInputStream written(settingsBytes(setting));
  readSettings(written, again);
  if (!samePersistedValues(setting, again)) std::abort();
  return 0;
}
