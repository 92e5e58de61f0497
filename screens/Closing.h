#pragma once

// The closing screen of a completed test, after the results and the top-ten list.
namespace peklar {

void ShowClosing();

}  // namespace peklar
