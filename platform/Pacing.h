#pragma once

// The one cost model that paces drawing at the speed of a period PC: each drawing operation
// costs a fixed time plus a time per pixel it touches. The SDL host sleeps the cost away, the
// virtual host adds it to virtual time, so a scripted run has the same timing as a real one.
namespace peklar {

// Charge one drawing operation that touched `pixels` pixels.
void ChargeDrawing(long pixels);

double DrawingCostSeconds(long operations, long pixels);

// A fixed idle time in place of the old counted idle loops (the farewell wipe, the results
// screen's closing frames): time passes, keys are not looked at.
void IdleDelay(double seconds);

}  // namespace peklar
