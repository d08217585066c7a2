// The POSIX build has no web client: addresses are reported as not asked.
#include "utility/system/web_status.h"

namespace tansy {

WebStatus askWebStatus(const std::u16string&, std::uint32_t) { return WebStatus{}; }

}  // namespace tansy
