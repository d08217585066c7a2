#include "utility/posix/errno_code.h"

#include <cerrno>

#include "utility/last_error.h"

namespace tansy {

std::uint32_t win32CodeFromErrno(int error) {
  using namespace error_code;
  switch (error) {
    case 0:
      return success;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
      return pathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return accessDenied;
    case EBADF:
      return invalidHandle;
    case ENOMEM:
      return notEnoughMemory;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    case EEXIST:
      return fileExists;
    case EINVAL:
      return invalidParameter;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    case ENAMETOOLONG:
    case EILSEQ:
      return invalidName;
    case ENOTEMPTY:
      return dirNotEmpty;
    case EISDIR:
      return accessDenied;
    case EIO:
      return readFault;
    default:
      return 31;  // ERROR_GEN_FAILURE: "a device attached to the system is not functioning"
  }
}

void setLastErrorFromErrno() { setLastError(win32CodeFromErrno(errno)); }

}  // namespace tansy
