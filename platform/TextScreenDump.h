#pragma once

#include <string>

#include "platform/DisplayState.h"

// The text screen as standard output shows it at the end of a run in text mode, as the text
// screen stayed on a PC's display after a program ended. Both hosts write it in Finish.
namespace peklar {

std::string TextScreenDump(const DisplayState& display);

}  // namespace peklar
