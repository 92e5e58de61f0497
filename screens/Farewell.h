#pragma once

// The farewell: saves the top-ten list, shows the goodbye and ends the run (EndOfRun with 0).
namespace peklar {

[[noreturn]] void ShowFarewell();

}  // namespace peklar
