#pragma once
// The table of host operations handed to a control library.

#include "platform/abi/control_abi.h"

namespace forms::host {

const control_abi::HostOperations& GetHostOperations();

}  // namespace forms::host
