#pragma once

// The farewell: the goodbye page, the wipe and the last words, leaving the display in text mode.
// The main sequence saves the top-ten list before it and ends the run after it.
namespace peklar {

void ShowFarewell();

}  // namespace peklar
