#pragma once

// Shared by the tests of operations that raise failures.
#include "platform/Failure.h"

namespace peklar::testing {

// The failure number an action raises, or 0 when it raises none.
template <class F>
int FailureOf(F&& action) {
  try {
    action();
  } catch (const RuntimeFailure& failure) {
    return failure.number;
  }
  return 0;
}

}  // namespace peklar::testing
