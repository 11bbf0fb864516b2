#pragma once
// The end of a receiver cycle told to whoever draws per cycle (the
// pictures): the line handlers move RunState().receiverCycles and call
// NotifyReceiverCycle; one observer, set by the program's owner.

#include <functional>

namespace monitor {

void SetReceiverCycleObserver(std::function<void()> observer);
void NotifyReceiverCycle();

}  // namespace monitor
