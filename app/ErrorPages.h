#pragma once

#include <array>
#include <string_view>

// The two pages that end a run after a failure.
namespace peklar {

// The general error page's contact block, rows 12 to 15; each begins with 13 blanks. It names
// no person: the program is a community project, so it points to the project and its issue
// tracker.
inline constexpr std::array<std::string_view, 4> kContactLines = {
    "             PEKLAR project maintainers",
    "             Reports: the issue tracker, see \"Reporting problems\" in README.md",
    "             Please give the Error level and the screen it appeared on",
    "             No telephone: all help is given through the issue tracker",
};

// Shown while the graphics mode is being opened and cannot be; the display is in text mode.
void AdapterErrorPage();

// The general error page: shows the failure number and ends the program (status 1).
[[noreturn]] void ErrorPage(int failureNumber);

}  // namespace peklar
