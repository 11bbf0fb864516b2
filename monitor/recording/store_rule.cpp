/*
 * Skips lines until the count reaches the interval, then stores one: at interval 2, every third
 * line.
 */
#include "monitor/recording/store_rule.h"

namespace monitor {

StoreDecision DecideStore(StoreCounters counters, int skipInterval) {
  if (counters.skipped >= skipInterval) return {true, {0, counters.stored + 1}};
  return {false, {counters.skipped + 1, counters.stored}};
}

}  // namespace monitor
