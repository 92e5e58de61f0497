/*
 * Passes a positive drawing delay to the installed host, which spends it.
 */
#include "platform/Host.h"
#include "platform/Pacing.h"

namespace peklar {

// Zero, negative and NaN delays never reach the host.
void IdleDelay(double seconds) {
  if (seconds > 0) CurrentHost().Spend(seconds);
}

}  // namespace peklar
