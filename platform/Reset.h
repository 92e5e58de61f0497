#pragma once

// Everything the platform keeps, back to its start-up state: the display, the key buffer, the
// sound's settings, the clock's date offset, the random generator and the open files. It stands
// above every operation it resets. A ScopedVirtualHost calls it when it installs its host, and
// tests of the other host call it before each case.
namespace peklar {

void ResetPlatform();

}  // namespace peklar
