#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/Geometry.h"
#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/Raster.h"

// The legibility floor of a 640 x 350 screen whose pixels are 1.37 times taller than wide, on
// which the figure may come in any of the program's figure colours, the lightest among them.
namespace peklar::itemgen {

constexpr int kMinSizeStep = 5;        // pixels, across and down, between sizes told apart
constexpr double kMinParallelGap = 3;  // pixels between two parallel strokes
// Set A: the least step, in pixels, by which a wrong piece of the pattern is out of step with
// the answer in one of the pattern's repeats, and the least share of that repeat's period.
constexpr int kMinPieceStep = 6;
constexpr double kMinPieceShare = 0.5;
// Set A: the margin along the panel's frame, in pixels, that the check of a pattern's repeats
// leaves out (a pattern keeps its figures clear of the frame).
constexpr int kRepeatMargin = 8;

// Why two pictures of an item may not stand side by side as different options (or as an
// option and a cell), or empty: they differ only in size and by less than kMinSizeStep in
// width or height, or only in dashed against dotted line. `a` and `b` are the pictures as
// drawn in a cell, outline included.
std::string TooAlike(const ItemModel& model, const Values& va, const Values& vb, const Bitmap& a,
                     const Bitmap& b);

// Pairs of parallel strokes of a picture closer than kMinParallelGap, each described.
std::vector<std::string> CloseParallels(const Picture& picture);

// Strokes of a picture that run along a side of a frame closer than `gap` pixels, on it
// included. Round the answer cell the program draws a frame, with which a line closer than
// kMinParallelGap merges (`outside`: the strokes outside the frame's inside count); an option
// box has no frame, but a line on its very edge looks like one (gap 1: only the strokes inside
// the box, on its edge, count).
std::vector<std::string> AlongFrame(const Picture& picture, const Rect& frame, bool outside,
                                    double gap);

// Set A. How far a shift of (dx, dy) moves a repeat's phase from the nearest whole number of
// periods, in pixels (a shift the other way halfway between two whole steps counts as the one
// of the two that leaves the phase nearer).
int PhaseOffset(const Repeat& repeat, int dx, int dy);

// The step that a wrong piece must reach in a repeat: kMinPieceStep pixels and kMinPieceShare
// of its period.
double PieceStepFloor(const Repeat& repeat);

// Why the wrong option of these values, a piece of the pattern taken from elsewhere, is not
// visibly out of step with the answer: in none of the pattern's repeats does its shift reach
// the floor, so its lines nearly continue across the edges of the answer cell. Empty when it
// is out of step, and for an option that is no piece of the pattern itself (one detail
// changed, or mirrored).
std::string PieceInStep(const ItemModel& model, const Values& values);

// Where a pattern's repeats misdescribe it: the shifts of up to `reachX` across and `reachY`
// down that leave the pattern unchanged where it is shown (the screen's pixels in `area`, but
// for those in `hole`) while the repeats put them out of step, and the shifts the repeats keep
// in step that change it. The first of each is named.
std::vector<std::string> RepeatsUnlike(const std::vector<Repeat>& repeats, const Bitmap& screen,
                                       const Rect& area, const Rect& hole, int reachX, int reachY);

}  // namespace peklar::itemgen
