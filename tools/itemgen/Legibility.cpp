/*
 * Judges whether the figures of an item can be told apart once drawn, and returns each objection
 * as a sentence; an empty string or list means there is none. The first checks work on pixels and
 * geometry: two sets of values with their bitmaps, the segments of one picture, and strokes
 * against a rectangle. The rest treat a pattern as a list of repeats: PhaseOffset measures how far
 * a shift misses one, PieceInStep holds that against PieceStepFloor, and RepeatsUnlike compares
 * the declared repeats with the pixels. PieceInStep takes the declared repeats as given, so its
 * answer is only as good as they are.
 */
#include "tools/itemgen/Legibility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/itemgen/Codes.h"

namespace peklar::itemgen {

namespace {

// The content's extent: the ink off the outline (the outermost ring of pixels).
struct Extent {
  int width = 0, height = 0;
};

Extent ContentExtent(const Bitmap& b) {
  // The box starts inside out, so the first inked pixel sets all four sides, and x2 still at -1
  // afterwards means that no ink was found.
  int x1 = b.Width(), y1 = b.Height(), x2 = -1, y2 = -1;
  for (int y = 1; y + 1 < b.Height(); ++y) {
    for (int x = 1; x + 1 < b.Width(); ++x) {
      if (!b.At(x, y)) continue;
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
      y1 = std::min(y1, y);
      y2 = std::max(y2, y);
    }
  }
  // Both end columns count: ink from x = 5 to x = 9 is 5 wide.
  return x2 < 0 ? Extent{} : Extent{x2 - x1 + 1, y2 - y1 + 1};
}

std::string Fixed0(double v) {
  const long whole = std::lround(v * 10);
  return whole % 10 == 0 ? std::to_string(whole / 10)
                         : std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

// One straight piece of a stroke, in doubles for the projections in CloseParallels. `index` is the
// position of its end point in the stroke, which tells neighbouring pieces from distant ones.
struct Run {
  double x1, y1, x2, y2;
  std::size_t stroke, index;
  double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};

}  // namespace

// Sorts the differing attributes into size, line and other, and objects only when a single one of
// those groups differs. `vb` must be at least as long as `va`, which sets the loop's length.
std::string TooAlike(const ItemModel& model, const Values& va, const Values& vb, const Bitmap& a,
                     const Bitmap& b) {
  // dashedDotted starts true and one line change of another sort clears it; it means something
  // only together with `line`.
  bool size = false, line = false, other = false, dashedDotted = true;
  for (std::size_t i = 0; i < va.size(); ++i) {
    if (va[i] == vb[i]) continue;
    switch (KindOf(model, static_cast<int>(i))) {
      case AttributeKind::Size:
        size = true;
        break;
      case AttributeKind::Line: {
        line = true;
        const bool pair = (va[i] == code::kDashed && vb[i] == code::kDotted) ||
                          (va[i] == code::kDotted && vb[i] == code::kDashed);
        dashedDotted = dashedDotted && pair;
        break;
      }
      default:
        other = true;
    }
  }
  if (line && !size && !other && dashedDotted) return "they differ only in dashed against dotted";
  if (size && !line && !other) {
    const Extent ea = ContentExtent(a), eb = ContentExtent(b);
    // Falling short in one direction is enough: sizes 6 pixels apart across but 4 down are
    // refused.
    if (std::abs(ea.width - eb.width) < kMinSizeStep ||
        std::abs(ea.height - eb.height) < kMinSizeStep) {
      return "they differ only in size, by " + std::to_string(std::abs(ea.width - eb.width)) +
             " x " + std::to_string(std::abs(ea.height - eb.height)) + " pixels";
    }
  }
  // Equal values also end here, so an exact duplicate is not reported by this check.
  return "";
}

// Compares each pair of segments once: angle first, then the stretch they share, then the distance
// between them there.
std::vector<std::string> CloseParallels(const Picture& picture) {
  std::vector<Run> segments;
  for (std::size_t s = 0; s < picture.strokes.size(); ++s) {
    const Stroke& stroke = picture.strokes[s];
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      const Run seg{static_cast<double>(stroke[i - 1].x),
                    static_cast<double>(stroke[i - 1].y),
                    static_cast<double>(stroke[i].x),
                    static_cast<double>(stroke[i].y),
                    s,
                    i};
      // Dropping pieces shorter than 2 pixels also keeps zero lengths out of the divisions by la
      // and lb below.
      if (seg.Length() >= 2) segments.push_back(seg);
    }
  }
  constexpr double kParallel = 12 * std::numbers::pi / 180;
  std::vector<std::string> found;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    for (std::size_t j = i + 1; j < segments.size(); ++j) {
      const Run& a = segments[i];
      const Run& b = segments[j];
      // Pieces of one stroke near each other along it are one line bending, not two lines.
      if (a.stroke == b.stroke && (b.index > a.index ? b.index - a.index : a.index - b.index) < 3)
        continue;
      const double la = a.Length(), lb = b.Length();
      const double ux = (a.x2 - a.x1) / la, uy = (a.y2 - a.y1) / la;
      const double vx = (b.x2 - b.x1) / lb, vy = (b.y2 - b.y1) / lb;
      // The cross product of two unit vectors is the sine of the angle between them. Its absolute
      // value makes the drawing direction irrelevant, so lines drawn opposite ways still count as
      // parallel.
      const double sine = std::fabs(ux * vy - uy * vx);
      if (sine > std::sin(kParallel)) continue;
      // b's ends along a and across it.
      const double t1 = (b.x1 - a.x1) * ux + (b.y1 - a.y1) * uy;
      const double t2 = (b.x2 - a.x1) * ux + (b.y2 - a.y1) * uy;
      // The shared stretch, clipped to a's length. It comes out negative when there is none: with
      // a 30 long and b from 35 to 65 along it, lo = 35 and hi = 30, and the pair is skipped.
      const double lo = std::max(0.0, std::min(t1, t2)), hi = std::min(la, std::max(t1, t2));
      if (hi - lo < 2) continue;  // side by side for less than two pixels
      const double mid = (lo + hi) / 2;
      // The distance across, at the middle of the stretch they run side by side.
      const double tb = (std::fabs(t2 - t1) < 1e-9) ? 0 : (mid - t1) / (t2 - t1);
      const double bx = b.x1 + (b.x2 - b.x1) * tb, by = b.y1 + (b.y2 - b.y1) * tb;
      const double across = std::fabs((bx - a.x1) * uy - (by - a.y1) * ux);
      // Up to half a pixel apart, the two are taken as lying on one another and not as a close
      // pair. A gap of exactly kMinParallelGap passes.
      if (across > 0.5 && across < kMinParallelGap) {
        found.push_back("strokes " + std::to_string(a.stroke) + " and " + std::to_string(b.stroke) +
                        " run " + std::to_string(across).substr(0, 4) + " pixels apart near (" +
                        std::to_string(static_cast<int>(a.x1)) + ", " +
                        std::to_string(static_cast<int>(a.y1)) + ")");
      }
    }
  }
  return found;
}

std::vector<std::string> AlongFrame(const Picture& picture, const Rect& frame, bool outside,
                                    double gap) {
  std::vector<std::string> found;
  for (const Stroke& stroke : picture.strokes) {
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      const Point& a = stroke[i - 1];
      const Point& b = stroke[i];
      // A segment of no length is both level and upright; it counts as level and drops out below,
      // since its overlap cannot reach 2.
      const bool across = a.y == b.y, down = a.x == b.x;
      if (!across && !down) continue;  // only level and upright strokes run along a side
      auto inside = [&](const Point& p) {
        return p.x > frame.x1 && p.x < frame.x2 && p.y > frame.y1 && p.y < frame.y2;
      };
      // For `outside`, one end strictly within the frame rules the segment out, while ends on the
      // frame's edge stay in. Otherwise both ends must be contained.
      if (outside ? (inside(a) || inside(b))
                  : !(frame.Contains(a.x, a.y) && frame.Contains(b.x, b.y)))
        continue;
      const int lo = across ? std::min(a.x, b.x) : std::min(a.y, b.y);
      const int hi = across ? std::max(a.x, b.x) : std::max(a.y, b.y);
      const int from = across ? frame.x1 : frame.y1, to = across ? frame.x2 : frame.y2;
      if (std::min(hi, to) - std::max(lo, from) < 2) continue;  // beside the frame, not along it
      const int at = across ? a.y : a.x;
      const int sides[2] = {across ? frame.y1 : frame.x1, across ? frame.y2 : frame.x2};
      for (int side : sides) {
        // The comparison is strict and the positions are whole, so a gap of 1 catches only strokes
        // exactly on the side, and a gap of 3 those 0, 1 or 2 pixels off.
        if (std::abs(at - side) < gap) {
          found.push_back(std::string(across ? "a level" : "an upright") + " stroke at " +
                          std::to_string(at) + " runs along the frame's side at " +
                          std::to_string(side));
        }
      }
    }
  }
  return found;
}

namespace {

// C++ division truncates towards zero, so one is taken off when there is a remainder and the signs
// differ: -4 / 11 gives -1, not 0. PhaseOffset needs this to keep `rest` from going negative.
long FloorDiv(long a, long b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The distance of a phase from the nearest whole number of periods.
int OffPeriod(long phase, int period) {
  // Adding the period brings a negative remainder into range. A phase of -20 with period 38 gives
  // 18, and the nearer of 18 and 20 is 18. The period must be positive.
  const long m = ((phase % period) + period) % period;
  return static_cast<int>(std::min(m, period - m));
}

const char* AxisName(Axis axis) {
  return axis == Axis::Across ? "across" : "down";
}

std::string Shift(int dx, int dy) {
  return "(" + std::to_string(dx) + ", " + std::to_string(dy) + ")";
}

// Whether the pattern shown in `area` outside `hole` is the same at p and at p + (tx, ty)
// wherever both are shown.
bool UnchangedBy(const Bitmap& screen, const Rect& area, const Rect& hole, int tx, int ty) {
  // The bounds keep both p and its shifted partner within `area`, whichever sign the shift has.
  for (int y = std::max(area.y1, area.y1 - ty); y <= std::min(area.y2, area.y2 - ty); ++y) {
    for (int x = std::max(area.x1, area.x1 - tx); x <= std::min(area.x2, area.x2 - tx); ++x) {
      if (hole.Contains(x, y) || hole.Contains(x + tx, y + ty)) continue;
      if (screen.At(x, y) != screen.At(x + tx, y + ty)) return false;
    }
  }
  // Also reached when no pair of pixels could be compared, so a shift as large as the area counts
  // as leaving it unchanged.
  return true;
}

}  // namespace

// Each full `per` of movement along the other axis adds `carry` to the phase, and a partial one is
// rounded to the nearer step. With period 32, carry -8 and per 11, the shift (-24, -11) is one
// step back: -24 + 8 = -16, which is 16 pixels off.
int PhaseOffset(const Repeat& repeat, int dx, int dy) {
  const int along = repeat.axis == Axis::Across ? dx : dy;
  const int other = repeat.axis == Axis::Across ? dy : dx;
  const int per = std::max(1, repeat.per);
  const long below = FloorDiv(other, per);
  const long rest = other - below * per;  // 0 ... per - 1
  auto offset = [&](long steps) { return OffPeriod(along + repeat.carry * steps, repeat.period); };
  if (2 * rest < per) return offset(below);
  if (2 * rest > per) return offset(below + 1);
  return std::min(offset(below), offset(below + 1));
}

// Period 38 asks for 19 pixels and period 15 for 7. Below a period of 12 the fixed minimum of 6
// wins, and no offset within such a repeat can reach it.
double PieceStepFloor(const Repeat& repeat) {
  // Half a period, in whole pixels: no shift is farther out of step than that.
  return std::max<double>(kMinPieceStep, std::floor(kMinPieceShare * repeat.period));
}

// Values that are not Patch must match the first cell, or the option is no piece of this pattern.
// The Patch values are read by position: mirrored, shift across, shift down.
std::string PieceInStep(const ItemModel& model, const Values& values) {
  if (model.grid != 1 || model.cells.empty()) return "";
  std::vector<std::size_t> patch;
  for (std::size_t a = 0; a < values.size(); ++a) {
    if (KindOf(model, static_cast<int>(a)) == AttributeKind::Patch) {
      patch.push_back(a);
    } else if (values[a] != model.cells.front()[a]) {
      return "";  // the pattern with a detail changed
    }
  }
  if (patch.size() != 3) return "the pattern's option does not say where its piece comes from";
  if (values[patch[0]] != 0) return "";  // mirrored
  const int dx = values[patch[1]], dy = values[patch[2]];
  // Without this, an empty list would skip the loop below and blame the piece without naming a
  // repeat.
  if (model.repeats.empty()) return "the pattern declares none of its repeats";
  std::string steps;
  for (const Repeat& r : model.repeats) {
    const int offset = PhaseOffset(r, dx, dy);
    const double floor = PieceStepFloor(r);
    // One repeat at its floor settles it, however well the others line up. For a period of 38, a
    // shift of 19 across passes and 18 does not.
    if (offset >= floor) return "";
    steps += std::string(steps.empty() ? "" : ", ") + std::to_string(offset) + " " +
             AxisName(r.axis) + " of a repeat of " + std::to_string(r.period) + " (" +
             Fixed0(floor) + " wanted)";
  }
  return "the piece from " + Shift(dx, dy) + " is out of step by only " + steps;
}

// Tries each shift within reach and compares what the repeats predict with what the pixels show.
// Each kind of disagreement is reported once, so the result has two entries at most.
std::vector<std::string> RepeatsUnlike(const std::vector<Repeat>& repeats, const Bitmap& screen,
                                       const Rect& area, const Rect& hole, int reachX, int reachY) {
  std::vector<std::string> found;
  bool extra = false, broken = false;
  for (int ty = 0; ty <= reachY; ++ty) {
    // Half the plane is enough, because a shift and its opposite compare the same pairs of pixels.
    // Starting at 1 in the first row leaves out the null shift.
    for (int tx = ty == 0 ? 1 : -reachX; tx <= reachX; ++tx) {
      // With no repeats at all this is true for each shift, so a pattern that changes under one is
      // reported as broken.
      const bool inStep = std::all_of(repeats.begin(), repeats.end(),
                                      [&](const Repeat& r) { return PhaseOffset(r, tx, ty) == 0; });
      if (inStep == UnchangedBy(screen, area, hole, tx, ty)) continue;
      if (inStep && !broken) {
        broken = true;
        found.push_back("a shift of " + Shift(tx, ty) +
                        " that its repeats keep in step changes the pattern");
      } else if (!inStep && !extra) {
        extra = true;
        found.push_back("the pattern is unchanged by a shift of " + Shift(tx, ty) +
                        ", which its repeats put out of step");
      }
    }
  }
  return found;
}

}  // namespace peklar::itemgen
