#pragma once

#include "platform/Failure.h"

// The program-wide failure rule. Until the graphics mode is open a failure leads to the adapter
// page, then to the general error page; once the top-ten list is loaded every failing step is
// abandoned silently and the program goes on with the next one.
namespace peklar {

enum class FailureMode { AdapterPage, ErrorPage, SkipFailures };

// Set by the main sequence as the run goes on, and to SkipFailures by LoadTopTen as its first
// step; read by Step.
inline FailureMode failureMode = FailureMode::AdapterPage;

inline FailureMode CurrentFailureMode() {
  return failureMode;
}
inline void SetFailureMode(FailureMode mode) {
  failureMode = mode;
}

// Runs one step that may fail. Under SkipFailures a failure abandons just this step; under
// the other modes it travels on to the main sequence, which shows the page.
template <class F>
void Step(F&& step) {
  try {
    step();
  } catch (const RuntimeFailure&) {
    if (CurrentFailureMode() != FailureMode::SkipFailures) throw;
  }
}

}  // namespace peklar
