#pragma once

// The top-ten list screen, shown after the introduction and after every completed test.
namespace peklar {

void ShowTopTen();

}  // namespace peklar
