#pragma once

// The two pages that end a run after a failure.
namespace peklar {

// Shown while the graphics mode is being opened and cannot be; the display is in text mode.
void AdapterErrorPage();

// The general error page: shows the failure number and ends the program (status 1).
[[noreturn]] void ErrorPage(int failureNumber);

}  // namespace peklar
