#pragma once

// The instructions after every registration, before that participant's first test.
namespace peklar {

void ShowInstructions();

}  // namespace peklar
