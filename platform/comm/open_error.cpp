#include "platform/comm/open_error.h"

#include <cerrno>

namespace comm {

CommOpenError OpenErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:  // no such file, or a dangling link
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case ENXIO:  // a device node without a device behind it
    case ENODEV:
    case EIO:  // a serial port without hardware; a pty whose other side is gone
      return kCommErrNoDevice;
    case EACCES:
    case EPERM:
    case EROFS: return kCommErrPermission;
    case EBUSY:  // also another program holding the line exclusively (TIOCEXCL)
    case ETXTBSY: return kCommErrBusy;
    case EWOULDBLOCK:  // the lock is held (same value as EAGAIN)
      return kCommErrAlreadyOpen;
    case ENOTTY:  // no termios
    case EINVAL: return kCommErrNotSerial;
    case EMFILE:
    case ENFILE: return kCommErrTooManyPorts;
    default: return kCommErrSystem;
  }
}

}  // namespace comm
