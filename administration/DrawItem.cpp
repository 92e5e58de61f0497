#include "administration/DrawItem.h"

#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "administration/FigureFile.h"
#include "administration/TestScreen.h"
#include "core/Failure.h"
#include "platform/Drawing.h"
#include "platform/Numbers.h"

namespace peklar {

namespace {

constexpr int kFirstEightOptionItem = 25;
constexpr int kShuffleSwaps = 100;

SlotOrigin OriginOfSlot(int item, int slot) {
  const auto index = static_cast<std::size_t>(slot);
  return item < kFirstEightOptionItem ? kSixOptionSlots[index] : kEightOptionSlots[index];
}

// Where the last clearing box of the current layout ended: the last point drawn before the
// figure, from which a draw command before any move starts.
Point PenAfterClearMarkers() {
  const LayoutGeometry& g = CurrentLayout();
  const Box last = ClearingBox(g, 1, g.rows - 1);
  return {last.x2, last.y2};
}

}  // namespace

int SlotCount(int item) {
  return item < kFirstEightOptionItem ? 7 : 9;
}

SlotMap ShuffleSlots(int n) {
  SlotMap slots{};
  std::iota(slots.begin(), slots.begin() + n + 1, 0);
  // Rounded draws from 1 to n - 1; the end values come half as often. Products of a
  // single-precision draw and a small integer are exact in double and never fall on a half.
  auto draw = [n] { return RoundHalfEven(static_cast<double>(Random()) * (n - 2) + 1); };
  for (int i = 0; i < kShuffleSwaps; ++i) {
    const int p = draw();
    const int q = draw();
    std::swap(slots[static_cast<std::size_t>(p)], slots[static_cast<std::size_t>(q)]);
  }
  return slots;
}

int PickFigureColour() {
  int index;
  do {
    index = WholePart(static_cast<double>(Random()) * 9);
  } while (index == 0);
  return kFigureColours[static_cast<std::size_t>(index)];
}

std::optional<int> SlotForSubPicture(int item, int k, const SlotMap& slots) {
  const int n = SlotCount(item);
  if (item >= kFirstEightOptionItem) k = RenumberSubPicture(k);
  if (k < 1 || k > n) return std::nullopt;
  return slots[static_cast<std::size_t>(k)];
}

int DrawItem(int item) {
  ClearMarkers();
  const int n = SlotCount(item);
  const SlotMap slots = ShuffleSlots(n);
  const int colour = PickFigureColour();
  const auto records = ReadFigureFile(FigureFileName(item));
  if (records.empty()) return 0;

  // The correct option, already in option numbering; a number beyond the table is malformed.
  const int answerNumber = DecodeFigureRecord(records[0]).x;
  const int answer = answerNumber <= n ? slots[static_cast<std::size_t>(answerNumber)] : 0;

  SlotOrigin origin{0, 0};
  Point pen = PenAfterClearMarkers();
  for (std::size_t i = 1; i < records.size(); ++i) {
    const FigureRecord r = DecodeFigureRecord(records[i]);
    Step([&] {
      switch (static_cast<FigureCommand>(r.command)) {
        case FigureCommand::Move: {
          pen = ScreenPoint(r.x, r.y, origin);
          DrawLine(pen.x, pen.y, pen.x, pen.y, colour);
          break;
        }
        case FigureCommand::Draw: {
          const Point p = ScreenPoint(r.x, r.y, origin);
          DrawLine(pen.x, pen.y, p.x, p.y, colour);
          pen = p;
          break;
        }
        case FigureCommand::SelectSubPicture:
          if (std::optional<int> slot = SlotForSubPicture(item, r.y, slots)) {
            origin = OriginOfSlot(item, *slot);
          }
          break;
      }
    });
  }
  return answer;
}

}  // namespace peklar
