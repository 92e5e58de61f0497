#pragma once

// The three screens that follow a completed test, in this order. Each belongs to the part of the
// program it shows: the results screen to scoring/ (it also ranks the result into the top-ten
// list), the top-ten list to topten/, the closing screen to screens/.
namespace peklar {

void ShowResults();  // the score, percentile, IQ and band
void ShowTopTen();   // the top-ten list
void ShowClosing();  // the closing screen of a test

}  // namespace peklar
