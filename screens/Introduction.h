#pragma once

// The introduction after the title, once per run: a paragraph about the test, a dash, a hold of
// twenty seconds and a curtain.
namespace peklar {

void ShowIntroduction();

}  // namespace peklar
