#include "tools/itemgen/ItemChecks.h"

#include <algorithm>
#include <set>

#include "administration/FigureFile.h"
#include "tools/itemgen/ItemFeatures.h"
#include "tools/itemgen/ItemRender.h"
#include "tools/itemgen/Legibility.h"
#include "tools/itemgen/Raster.h"
#include "tools/itemgen/Rules.h"

namespace peklar::itemgen {

namespace {

constexpr double kRenderSeeds[] = {0.25, 7.5};

std::string List(const std::vector<int>& numbers) {
  std::string text = "{";
  for (std::size_t i = 0; i < numbers.size(); ++i)
    text += (i ? ", " : "") + std::to_string(numbers[i]);
  return text + "}";
}

Bitmap ScreenBitmap(const std::vector<Stroke>& strokes) {
  Picture p;
  p.strokes = strokes;
  return Rasterize(p, kScreenWidth, kScreenHeight);
}

bool StrokeInside(const Stroke& s, const Rect& r) {
  return std::all_of(s.begin(), s.end(), [&](const Point& p) { return r.Contains(p.x, p.y); });
}

// The strokes the file draws for a slot (its sub-picture number).
const std::vector<Stroke>& SlotStrokes(const DecodedFigure& figure, int slot) {
  return figure.slots[static_cast<std::size_t>(slot)];
}

void CheckPoints(const Item& item, const DecodedFigure& figure, ItemCheck& check) {
  const ItemModel& m = item.model;
  const LayoutShape& shape = Shape(m.layout);
  for (int slot = 1; slot <= shape.options; ++slot) {
    const Rect box = OptionBox(m.layout, slot);
    for (const Stroke& s : SlotStrokes(figure, slot)) {
      if (!StrokeInside(s, box)) {
        check.problems.push_back("option " + std::to_string(slot) + " draws outside its box");
        break;
      }
    }
  }
  std::vector<Rect> cells;
  if (m.grid == 1) {
    cells.push_back(kPatternPanel);
  } else {
    for (int r = 0; r < m.grid; ++r) {
      for (int c = 0; c < m.grid; ++c) {
        if (r < m.grid - 1 || c < m.grid - 1) cells.push_back(MatrixCell(m.layout, r, c));
      }
    }
  }
  for (const Stroke& s : SlotStrokes(figure, shape.matrixSlot)) {
    // A stroke stays in one cell: a line between two points of a box stays in the box.
    if (std::none_of(cells.begin(), cells.end(),
                     [&](const Rect& r) { return StrokeInside(s, r); })) {
      check.problems.push_back("the matrix has a stroke that leaves its cell");
      break;
    }
  }
  const Bitmap matrix = ScreenBitmap(SlotStrokes(figure, shape.matrixSlot));
  if (Crop(matrix, shape.answerCell).Count() != 0) {
    check.problems.push_back("the matrix draws in the answer cell");
  }
  if (!figure.slots[0].empty()) check.problems.push_back("points drawn before any sub-picture");
}

void CheckAgainstModel(const Item& item, const DecodedFigure& figure, ItemCheck& check) {
  const ItemModel& m = item.model;
  const LayoutShape& shape = Shape(m.layout);
  if (!(ScreenBitmap(SlotStrokes(figure, shape.matrixSlot)) == ScreenBitmap(item.matrix.strokes))) {
    check.problems.push_back("the file's matrix is not the model's");
  }
  for (int slot = 1; slot <= shape.options; ++slot) {
    const Rect box = OptionBox(m.layout, slot);
    const Picture placed =
        Translated(item.options[static_cast<std::size_t>(slot - 1)], box.x1, box.y1);
    if (!(ScreenBitmap(SlotStrokes(figure, slot)) == ScreenBitmap(placed.strokes))) {
      check.problems.push_back("the file's option " + std::to_string(slot) + " is not the model's");
    }
  }
}

void CheckRules(const Item& item, int fileAnswer, ItemCheck& check) {
  const ItemModel& m = item.model;
  if (fileAnswer != m.answer) check.problems.push_back("record 1 does not name the model's answer");
  const std::vector<int> satisfying = SatisfyingOptions(m);
  if (satisfying != std::vector<int>{m.answer}) {
    check.problems.push_back("options satisfying every rule: " + List(satisfying) + ", answer " +
                             std::to_string(m.answer));
  }
  const std::vector<int> defensible = DefensibleOptions(m);
  if (defensible != std::vector<int>{m.answer}) {
    check.problems.push_back("options another reading of the matrix allows: " + List(defensible));
  }
  for (std::size_t i = 0; i < m.options.size(); ++i) {
    for (std::size_t j = i + 1; j < m.options.size(); ++j) {
      if (m.options[i] == m.options[j]) {
        check.problems.push_back("options " + std::to_string(i + 1) + " and " +
                                 std::to_string(j + 1) + " have the same values");
      }
    }
  }
  // Options pairwise, as the model draws them; the drawing check below confirms it on the
  // screen, this one names the options.
  const LayoutShape& shape = Shape(m.layout);
  for (std::size_t i = 0; i < item.options.size(); ++i) {
    for (std::size_t j = i + 1; j < item.options.size(); ++j) {
      const int d = Difference(Rasterize(item.options[i], shape.cellWidth, shape.cellHeight),
                               Rasterize(item.options[j], shape.cellWidth, shape.cellHeight));
      if (d < kMinOptionDifference) {
        check.problems.push_back("options " + std::to_string(i + 1) + " (" + m.optionNotes[i] +
                                 ") and " + std::to_string(j + 1) + " (" + m.optionNotes[j] +
                                 ") differ in only " + std::to_string(d) + " pixels");
      }
    }
  }
  // Content keeps clear of the outline of its cell: the outline is the first stroke of an
  // option, and nothing else comes within kOutlineClearance pixels of the edge.
  if (m.grid > 1) {
    const Rect inner{kOutlineClearance, kOutlineClearance, shape.cellWidth - 1 - kOutlineClearance,
                     shape.cellHeight - 1 - kOutlineClearance};
    for (std::size_t k = 0; k < item.options.size(); ++k) {
      const auto& strokes = item.options[k].strokes;
      if (std::any_of(strokes.begin() + 1, strokes.end(),
                      [&](const Stroke& s) { return !StrokeInside(s, inner); })) {
        check.problems.push_back("option " + std::to_string(k + 1) + " (" + m.optionNotes[k] +
                                 ") comes too near its outline");
      }
    }
  }
  if (m.grid == 1) {
    // A pattern: exactly one option's patch is the pattern's own.
    const Rect hole = Shape(m.layout).answerCell;
    const Bitmap expected = Crop(ScreenBitmap(item.completed.strokes), hole);
    std::vector<int> matching;
    for (std::size_t k = 0; k < item.options.size(); ++k) {
      if (Rasterize(item.options[k], hole.Width(), hole.Height()) == expected) {
        matching.push_back(static_cast<int>(k) + 1);
      }
    }
    if (matching != std::vector<int>{m.answer}) {
      check.problems.push_back("options continuing the pattern: " + List(matching));
    }
    // The completed panel is the pattern itself, but for the odd pixel where a slanted line
    // was cut at the cell's edge.
    const Bitmap uncut = ScreenBitmap(item.uncut.strokes);
    check.cutPixels = Difference(uncut, ScreenBitmap(item.completed.strokes));
    if (check.cutPixels > kMaxCutPixels) {
      check.problems.push_back("cutting the pattern round the answer cell moves " +
                               std::to_string(check.cutPixels) + " pixels");
    }
  }
}

// The options' pictures as the file draws them, box-local, in sub-picture order.
std::vector<Bitmap> FileOptions(const ItemModel& m, const DecodedFigure& figure) {
  const LayoutShape& shape = Shape(m.layout);
  std::vector<Bitmap> options;
  for (int slot = 1; slot <= shape.options; ++slot) {
    options.push_back(Crop(ScreenBitmap(SlotStrokes(figure, slot)), OptionBox(m.layout, slot)));
  }
  return options;
}

// The options keep to the rules of the bank, seen in the file's pictures: their values are
// the matrix's, none varies what the matrix keeps, copies of shown cells are rare, three stay
// when copies and options with new values are dropped, and the legibility floor holds.
void CheckDesign(const Item& item, const DecodedFigure& figure, ItemCheck& check) {
  const ItemModel& m = item.model;
  for (const std::string& p : item.problems) check.problems.push_back(p);
  const MatrixPixels matrix = MatrixPixelsOf(m, SlotStrokes(figure, Shape(m.layout).matrixSlot));
  const std::vector<Bitmap> options = FileOptions(m, figure);
  const FeatureTable table = FeatureTableOf(m, matrix, options, m.options);
  std::vector<int> all(options.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  check.shares = KeyShares(table, all, m.answer - 1);
  check.placements = SharesAtEveryPlacement(table);

  auto name = [&](std::size_t k) {
    return "option " + std::to_string(k + 1) + " (" + m.optionNotes[k] + ")";
  };
  // Legibility: pairs of options, and options beside the cells they may be taken for.
  for (std::size_t i = 0; i < options.size(); ++i) {
    for (std::size_t j = i + 1; j < options.size(); ++j) {
      const std::string why = TooAlike(m, m.options[i], m.options[j], options[i], options[j]);
      if (!why.empty()) check.problems.push_back(name(i) + " and " + name(j) + ": " + why);
    }
    for (std::size_t c = 0; c < matrix.cells.size(); ++c) {
      const std::string why = TooAlike(m, m.options[i], m.cells[c], options[i], matrix.cells[c]);
      if (!why.empty()) {
        check.problems.push_back(name(i) + " and cell " + std::to_string(c + 1) + ": " + why);
      }
    }
  }
  auto parallels = [&](const std::vector<Stroke>& strokes, const std::string& where) {
    Picture p;
    p.strokes = strokes;
    const std::vector<std::string> close = CloseParallels(p);
    if (!close.empty()) check.problems.push_back(where + ": " + close.front());
  };
  parallels(SlotStrokes(figure, Shape(m.layout).matrixSlot), "the matrix");
  for (std::size_t k = 0; k < options.size(); ++k) {
    parallels(figure.slots[k + 1], name(k));
  }
  if (m.grid == 1) {
    // A pattern's lines run up to the answer cell's frame and to the edges of the option boxes;
    // none may run along them.
    Picture matrixPicture;
    matrixPicture.strokes = SlotStrokes(figure, Shape(m.layout).matrixSlot);
    for (const std::string& p :
         AlongFrame(matrixPicture, Shape(m.layout).answerCell, true, kMinParallelGap)) {
      check.problems.push_back("the matrix: " + p);
      break;
    }
    for (std::size_t k = 0; k < options.size(); ++k) {
      Picture p;
      p.strokes = figure.slots[k + 1];
      const std::vector<std::string> along =
          AlongFrame(p, OptionBox(m.layout, static_cast<int>(k) + 1), false, 1);
      if (!along.empty()) check.problems.push_back(name(k) + ": " + along.front());
    }
    // Every wrong piece of the pattern is visibly out of step with the answer, by the pattern's
    // repeats; and those are the pattern's own, as the matrix shows it.
    const Rect& seen = matrix.visible;
    const Rect core{seen.x1 + kRepeatMargin, seen.y1 + kRepeatMargin, seen.x2 - kRepeatMargin,
                    seen.y2 - kRepeatMargin};
    const LayoutShape& shape = Shape(m.layout);
    for (const std::string& p : RepeatsUnlike(m.repeats, matrix.screen, core, matrix.hole,
                                              shape.cellWidth, shape.cellHeight)) {
      check.problems.push_back("the pattern's repeats: " + p);
    }
    for (std::size_t k = 0; k < options.size(); ++k) {
      if (static_cast<int>(k) + 1 == m.answer) continue;
      const std::string why = PieceInStep(m, m.options[k]);
      if (!why.empty()) check.problems.push_back(name(k) + ": " + why);
    }
    // The difficulty counts a pattern with a detail changed: one of the options is one.
    const bool changed = std::any_of(m.options.begin(), m.options.end(), [&](const Values& v) {
      for (std::size_t a = 0; a < v.size(); ++a) {
        if (KindOf(m, static_cast<int>(a)) == AttributeKind::Pattern && v[a] != m.cells.front()[a])
          return true;
      }
      return false;
    });
    if (m.pieceVariants && !changed) {
      check.problems.push_back("no option changes a detail of the pattern, as its difficulty says");
    }
  }
  // Every value of the answer is one the matrix shows.
  const Values& key = m.cells.back();
  if (m.grid > 1) {
    for (std::size_t a = 0; a < key.size(); ++a) {
      bool shown = false;
      for (std::size_t c = 0; c + 1 < m.cells.size(); ++c) shown = shown || m.cells[c][a] == key[a];
      if (!shown) check.problems.push_back("the answer's " + m.attributes[a] + " is shown nowhere");
    }
  }
  if (m.grid == 1) return;  // a pattern's pieces are found in it by design
  int copies = 0, plain = 0, clean = 0;
  for (std::size_t k = 0; k < options.size(); ++k) {
    const OptionFeatures& f = table.options[k];
    if (k + 1 != static_cast<std::size_t>(m.answer) && f.absent) {
      check.problems.push_back(name(k) + " shows a value the matrix does not");
    }
    copies += f.copy;
    plain += !f.copy && !f.absent;
    clean += !f.copy && !f.foreign;
  }
  const bool keyCopy = table.options[static_cast<std::size_t>(m.answer - 1)].copy;
  if (keyCopy ? copies < 3 : copies > kMaxCopies) {
    check.problems.push_back(std::to_string(copies) + " options copy a shown cell" +
                             (keyCopy ? ", the answer among them" : ""));
  }
  if (plain < 3) {
    check.problems.push_back("only " + std::to_string(plain) +
                             " options left once copies and new values are dropped");
  }
  if (clean < 3) {
    check.problems.push_back("only " + std::to_string(clean) +
                             " options left once copies and foreign pixel patterns are dropped");
  }
  // A 2 x 2 analogy of turns and mirrors: the other reading's answer is not offered.
  for (const PoseReadings& r : AnalogyPoseReadings(m)) {
    for (const Values& reading : {r.alongRow, r.downColumn}) {
      if (reading == key) continue;
      for (std::size_t k = 0; k < m.options.size(); ++k) {
        if (m.options[k] == reading) {
          check.problems.push_back(name(k) + " is the answer of another reading of the analogy");
        }
      }
    }
  }
}

}  // namespace

void CheckFileAndModel(const Item& item, const Bytes& bytes, ItemCheck& check) {
  const ItemModel& m = item.model;
  const LayoutShape& shape = Shape(m.layout);
  check.item = m.number;
  check.records = static_cast<int>((bytes.size() + 2) / 3);
  if (bytes.empty()) {
    check.problems.push_back("the file is empty");
    return;
  }
  if (bytes.size() % 3 != 0) check.problems.push_back("the file ends in a partial record");
  if (check.records > kMaxFigureRecords)
    check.problems.push_back("more records than the program reads");
  const DecodedFigure figure = DecodeDrawing(m.layout, bytes);
  for (const std::string& p : figure.problems) check.problems.push_back(p);
  if (figure.answer < 1 || figure.answer > shape.options) {
    check.problems.push_back("record 1 names option " + std::to_string(figure.answer));
  }
  for (int slot = 1; slot <= shape.matrixSlot; ++slot) {
    const int selects = figure.selectsPerSlot[static_cast<std::size_t>(slot)];
    if (selects != 1) {
      check.problems.push_back("sub-picture for slot " + std::to_string(slot) + " selected " +
                               std::to_string(selects) + " times");
    }
  }
  for (const auto& r : DecodeRecords(bytes)) {
    if (r.command > 2)
      check.problems.push_back("a record with command " + std::to_string(r.command));
  }
  CheckPoints(item, figure, check);
  CheckAgainstModel(item, figure, check);
  CheckRules(item, figure.answer, check);
  if (figure.answer >= 1 && figure.answer <= shape.options) CheckDesign(item, figure, check);
}

void CheckRendering(const Item& item, const std::string& directory, ItemCheck& check) {
  const ItemModel& m = item.model;
  const LayoutShape& shape = Shape(m.layout);
  // The matrix area as it should look once the answer is in place: for a pattern the pattern
  // itself, for a grid every cell drawn from its values.
  const Bitmap expected = ScreenBitmap(m.grid == 1 ? item.uncut.strokes : item.completed.strokes);
  check.minOptionDifference = shape.cellWidth * shape.cellHeight;
  check.minTolerantDifference = check.minOptionDifference;
  std::set<int> colours;
  for (double seed : kRenderSeeds) {
    const Rendering r = RenderItem(directory, m.number, seed);
    if (r.answerSlot < 1 || r.answerSlot > shape.options) {
      check.problems.push_back("DrawItem returned answer slot " + std::to_string(r.answerSlot));
      return;
    }
    if (r.colour < 0) {
      check.problems.push_back("nothing drawn in the option boxes");
      return;
    }
    colours.insert(r.colour);
    const DrawnItem drawn = RenderedDrawnItem(m, r);
    if (seed == kRenderSeeds[0]) check.drawn = drawn;
    // Every option as drawn is one of the model's, the answer the model's answer.
    for (std::size_t k = 0; k < drawn.options.size(); ++k) {
      const bool isKey = static_cast<int>(k) == drawn.key;
      bool found = false;
      for (std::size_t o = 0; o < item.options.size(); ++o) {
        if (isKey && static_cast<int>(o) + 1 != m.answer) continue;
        found = found ||
                Rasterize(item.options[o], shape.cellWidth, shape.cellHeight) == drawn.options[k];
      }
      if (!found) {
        check.problems.push_back("the option DrawItem drew in slot " + std::to_string(k + 1) +
                                 " is not the model's");
      }
    }
    for (std::size_t a = 0; a < drawn.options.size(); ++a) {
      for (std::size_t b = a + 1; b < drawn.options.size(); ++b) {
        check.minTolerantDifference = std::min(
            check.minTolerantDifference, TolerantDifference(drawn.options[a], drawn.options[b]));
      }
    }
    // Options, as drawn, pairwise.
    for (int a = 1; a <= shape.options; ++a) {
      for (int b = a + 1; b <= shape.options; ++b) {
        const Rect ba = OptionBox(m.layout, a), bb = OptionBox(m.layout, b);
        int differing = 0;
        for (int y = 0; y < shape.cellHeight; ++y) {
          for (int x = 0; x < shape.cellWidth; ++x) {
            differing += At(r.drawn, ba.x1 + x, ba.y1 + y) != At(r.drawn, bb.x1 + x, bb.y1 + y);
          }
        }
        check.minOptionDifference = std::min(check.minOptionDifference, differing);
      }
    }
    // Nothing in the figure colour outside the matrix area and the option boxes; the answer
    // cell keeps its frame and white inside until the answer fills it.
    const Rect cell = shape.answerCell;
    bool outside = false, inCell = false;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        bool inBox = kMatrixArea.Contains(x, y);
        for (int s = 1; s <= shape.options && !inBox; ++s)
          inBox = OptionBox(m.layout, s).Contains(x, y);
        if (!inBox && At(r.drawn, x, y) == r.colour) outside = true;
        if (cell.Contains(x, y)) {
          const bool frame = x == cell.x1 || x == cell.x2 || y == cell.y1 || y == cell.y2;
          if (At(r.drawn, x, y) != (frame ? 12 : 15)) inCell = true;
        }
      }
    }
    if (outside) check.problems.push_back("pixels drawn outside the matrix area and the boxes");
    if (inCell) check.problems.push_back("the matrix draws in the answer cell, as drawn");
    int wrong = 0;
    for (int y = kMatrixArea.y1; y <= kMatrixArea.y2; ++y) {
      for (int x = kMatrixArea.x1; x <= kMatrixArea.x2; ++x) {
        const int p = At(r.completed, x, y);
        if (p != 15 && p != r.colour)
          ++wrong;
        else if ((p == r.colour) != expected.At(x, y))
          ++wrong;
      }
    }
    if (wrong != 0) {
      check.problems.push_back("the answer copied into the answer cell leaves " +
                               std::to_string(wrong) + " pixels unlike the model's matrix");
    }
  }
  if (check.minTolerantDifference < kMinTolerantDifference) {
    check.problems.push_back("two options differ in only " +
                             std::to_string(check.minTolerantDifference) +
                             " pixels beyond a pixel's tolerance");
  }
  if (check.minOptionDifference < kMinOptionDifference) {
    check.problems.push_back("two options differ in only " +
                             std::to_string(check.minOptionDifference) + " pixels");
  }
}

ItemCheck CheckItem(const Item& item, const Bytes& bytes, const std::string& directory) {
  ItemCheck check;
  CheckFileAndModel(item, bytes, check);
  if (check.problems.empty()) CheckRendering(item, directory, check);
  return check;
}

}  // namespace peklar::itemgen
