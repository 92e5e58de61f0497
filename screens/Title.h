#pragma once

// The first screen of every run: the animated, musical title, repeated until a key is pressed.
namespace peklar {

void ShowTitle();

}  // namespace peklar
