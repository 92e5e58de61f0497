#pragma once

// Small drawing steps that several screens share.
namespace peklar {

// SetBackground with rounded(Random x 9 + 6): a colour value from 6 to 15, the end values half
// as likely as the others. The product is taken in double precision, so the rounding is the
// exact one (in single precision 9 of the 2^24 generator states would round the other way).
void RandomBackground();

// Eight nested frames from (i, i) to (right - i, bottom - i) for i = 0 to 7.
void Border(int right, int bottom, int colour);

}  // namespace peklar
