#include "platform/Pacing.h"

#include "platform/Host.h"

namespace peklar {

namespace {

// The model is calibrated on the two kinds of animation the screens are built from, at the pace
// they had on a period PC: a dash of 624 pairs of short 6-pixel lines took about 1.5 s, a
// curtain of 313 pairs of full-height 334-pixel lines about 1.0 s. The two costs solve
//   operations x kSecondsPerOperation + pixels x kSecondsPerPixel = seconds
// for both runs (Cramer's rule), which gives about 1.195 ms an operation and 1.206 us a pixel.
struct CalibrationRun {
  double operations;
  double pixels;
  double seconds;
};
constexpr CalibrationRun kDash{1248, 1248 * 6, 1.5};
constexpr CalibrationRun kCurtain{626, 626 * 334, 1.0};

constexpr double kDeterminant =
    kDash.operations * kCurtain.pixels - kCurtain.operations * kDash.pixels;

constexpr double kSecondsPerOperation =
    (kDash.seconds * kCurtain.pixels - kCurtain.seconds * kDash.pixels) / kDeterminant;
constexpr double kSecondsPerPixel =
    (kDash.operations * kCurtain.seconds - kCurtain.operations * kDash.seconds) / kDeterminant;

static_assert(kSecondsPerOperation > 1.19e-3 && kSecondsPerOperation < 1.20e-3);
static_assert(kSecondsPerPixel > 1.20e-6 && kSecondsPerPixel < 1.21e-6);

}  // namespace

double DrawingCostSeconds(long operations, long pixels) {
  return static_cast<double>(operations) * kSecondsPerOperation +
         static_cast<double>(pixels) * kSecondsPerPixel;
}

void ChargeDrawing(long pixels) {
  CurrentHost().Spend(DrawingCostSeconds(1, pixels));
}

}  // namespace peklar
