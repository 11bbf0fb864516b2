#pragma once
// The one place where a system error of opening and claiming a port becomes
// an open error code.

#include "platform/comm/comm.h"

namespace comm {

CommOpenError OpenErrorFromErrno(int error);

}  // namespace comm
