// Set B: 2 x 2 analogies. What changes from the left cell to the right one in the upper row
// changes the same way in the lower row; what changes from the upper cell to the lower one in
// the left column changes the same way in the right column. Every item changes three or four
// things, one or two along the row and the others down the column, so that the wrong options
// can be made of the matrix's own values: each is the answer with one or two of the changes
// undone. Changes that commute are chosen (a turn by a half and a mirror, never a quarter
// turn and a mirror), so that reading along the row and down the column give one answer.
#include "tools/itemgen/Codes.h"
#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

namespace {

using namespace code;

// The direction in which a change shows. A Row change differs between the left and the right cell
// and is the same in both rows; a Column change differs between the upper and the lower cell and
// is the same in both columns.
enum class Way { Row, Column };

// One thing that changes: from `from` to `to` along the row or down the column.
struct Change {
  // Becomes the attribute's name in the item design.
  const char* name;
  AttributeKind kind;
  // `from` stands in the left or upper cell, `to` in the right or lower one. The two must differ:
  // with equal values nothing would change in the matrix, and undoing the change would give the
  // answer again.
  int from, to;
  Way way;
};

struct AnalogyDesign {
  int number;
  const char* title;
  // The order matters: a change's place here is its index in each cell's values, in the
  // attributes, kinds and rules, and in `fields`. Moving an entry means renumbering the fields
  // with it.
  std::vector<Change> changes;
  FigureFields fields;  // indices into the changes
};

// Turns a table of changes into an item: works out the values of the four cells, gives each change
// its attribute and rule, and hands over a drawing function that reads the same values through
// `fields`.
Item Make(const AnalogyDesign& a) {
  ItemDesign d;
  d.number = a.number;
  d.title = a.title;
  // Cells run in reading order, so cell 2 has r = 1 and c = 0: the lower left.
  for (int cell = 0; cell < 4; ++cell) {
    const int r = cell / 2, c = cell % 2;
    Values v;
    for (const Change& ch : a.changes) {
      // A Row change looks at the column index and a Column change at the row index. In item 13
      // the upper right cell gets number 2, triangle, size 15, dashed: the row changes are made,
      // the column changes not yet. The lower right cell has r = c = 1 and so takes every `to`.
      v.push_back((ch.way == Way::Row ? c : r) == 1 ? ch.to : ch.from);
    }
    d.cells.push_back(v);
  }
  // Attribute, kind and rule are pushed together, so that index i means the same change in all
  // three lists and in the cells' values.
  for (std::size_t i = 0; i < a.changes.size(); ++i) {
    const Change& ch = a.changes[i];
    d.attributes.push_back(ch.name);
    d.kinds.push_back(ch.kind);
    // Column changes are also ruled along the rows: such a value stays put from left to right in
    // both rows, so the two rows still agree. Turns are in degrees and pass 360, a full circle;
    // the other kinds pass 0.
    d.rules.push_back({RuleKind::Analogy, static_cast<int>(i), Along::Rows,
                       ch.kind == AttributeKind::Turn ? 360 : 0});
  }
  // Copied so that the drawing function holds its own fields. The design is a temporary in the
  // calls below, and a reference to it would dangle if the function were kept after this call.
  const FigureFields fields = a.fields;
  return MakeItem(d, [fields](const Values& v, int w, int h) { return DrawWith(fields, v, w, h); });
}

// Short names for the second entry of each change in the tables below.
constexpr AttributeKind kShape = AttributeKind::Shape, kSize = AttributeKind::Size,
                        kNumber = AttributeKind::Number, kLine = AttributeKind::Line,
                        kInner = AttributeKind::Inner, kPosition = AttributeKind::Position,
                        kTurn = AttributeKind::Turn, kMirror = AttributeKind::Mirror;

// Starts an item's fields from a radius. Items 16 and 24 have no size change and leave `f.radius`
// unset, so this is the only size they give.
FigureFields Base(double radius) {
  FigureFields f;
  f.base.radius = radius;
  return f;
}

}  // namespace

// Builds items 13 to 24 in order. Each block has its own `f`, so no index carries over from one
// item to the next.
std::vector<Item> SetB() {
  std::vector<Item> items;
  {
    FigureFields f = Base(20);
    f.count = 0, f.shape = 1, f.radius = 2, f.line = 3;
    f.spacingPerRadius = 2, f.spacingExtra = 10;
    items.push_back(
        Make({13,
              "one figure becomes two smaller ones along the row; a dashed triangle becomes a "
              "solid star down the column",
              {{"number", kNumber, 1, 2, Way::Row},
               {"shape", kShape, kTriangle, kStar, Way::Column},
               {"size", kSize, 24, 15, Way::Row},
               {"line", kLine, kDashed, kSolid, Way::Column}},
              f}));
  }
  {
    FigureFields f = Base(14);
    f.radius = 0, f.inner = 1, f.shape = 2, f.line = 3;
    // The table changes only the outer size; the inner figure has no size of its own there, just
    // this ratio.
    f.base.innerRatio = 0.42;
    items.push_back(Make({14,
                          "the figure grows and its line becomes dashed along the row; a circle "
                          "with a square inside becomes an empty hexagon down the column",
                          {{"size", kSize, 16, 27, Way::Row},
                           {"inner figure", kInner, kSquare, kNone, Way::Column},
                           {"shape", kShape, kCircle, kHexagon, Way::Column},
                           {"line", kLine, kSolid, kDashed, Way::Row}},
                          f}));
  }
  {
    FigureFields f = Base(24);
    f.shape = 0, f.radius = 1, f.line = 2, f.count = 3;
    // Number changes along the row but size down the column, so the upper right cell holds two
    // squares of size 25, the largest pair in the set. Larger sizes or spacing must still leave
    // room for it.
    f.spacingPerRadius = 2.2, f.spacingExtra = 8;
    items.push_back(Make({15,
                          "one circle becomes two squares along the row; large and dashed become "
                          "small and solid down the column",
                          {{"shape", kShape, kCircle, kSquare, Way::Row},
                           {"size", kSize, 25, 16, Way::Column},
                           {"line", kLine, kDashed, kSolid, Way::Column},
                           {"number", kNumber, 1, 2, Way::Row}},
                          f}));
  }
  {
    FigureFields f = Base(15);
    f.du = 0, f.shape = 1, f.count = 2, f.line = 3;
    // The number changes but the size does not, so one fixed spacing will do.
    f.base.spacing = 36;
    items.push_back(Make({16,
                          "the figure moves from left to right and its line becomes dashed along "
                          "the row; two diamonds become one circle down the column",
                          {{"place", kPosition, -20, 20, Way::Row},
                           {"shape", kShape, kDiamond, kCircle, Way::Column},
                           {"number", kNumber, 2, 1, Way::Column},
                           {"line", kLine, kSolid, kDashed, Way::Row}},
                          f}));
  }
  {
    FigureFields f = Base(19);
    // Item 23 splits the same four attributes between row and column in the same way but lists
    // them in another order, so these indices cannot be copied there.
    f.line = 0, f.count = 1, f.shape = 2, f.radius = 3;
    f.spacingPerRadius = 2.3, f.spacingExtra = 6;
    items.push_back(Make({17,
                          "a solid circle becomes a dashed triangle along the row; two small "
                          "figures become one large one down the column",
                          {{"line", kLine, kSolid, kDashed, Way::Row},
                           {"number", kNumber, 2, 1, Way::Column},
                           {"shape", kShape, kCircle, kTriangle, Way::Row},
                           {"size", kSize, 15, 24, Way::Column}},
                          f}));
  }
  {
    FigureFields f = Base(24);
    f.turn = 0, f.radius = 1, f.count = 2, f.line = 3;
    // The shape does not change, so it is set on the base and `f.shape` stays unset. It has to
    // show a quarter turn, which a circle or a square would not.
    f.base.shape = ShapeKind::Arrow;
    f.spacingPerRadius = 1.2, f.spacingExtra = 10;
    items.push_back(Make({18,
                          "the arrow turns a quarter and its dashed line becomes solid along the "
                          "row; one large arrow becomes two smaller ones down the column",
                          {{"turn", kTurn, 0, 90, Way::Row},
                           {"size", kSize, 30, 19, Way::Column},
                           {"number", kNumber, 1, 2, Way::Column},
                           {"line", kLine, kDashed, kSolid, Way::Row}},
                          f}));
  }
  {
    FigureFields f = Base(22);
    f.mirror = 0, f.count = 1, f.radius = 2, f.line = 3;
    // The figure must differ from its mirror image, or the mirror change would not show.
    f.base.shape = ShapeKind::Flag;
    f.spacingPerRadius = 1.6, f.spacingExtra = 8;
    items.push_back(Make({19,
                          "the flag is mirrored and its line becomes dashed along the row; two "
                          "small flags become one large one down the column",
                          {{"mirror", kMirror, 0, 1, Way::Row},
                           {"number", kNumber, 2, 1, Way::Column},
                           {"size", kSize, 17, 26, Way::Column},
                           {"line", kLine, kSolid, kDashed, Way::Row}},
                          f}));
  }
  {
    FigureFields f = Base(25);
    // The inner circle goes along the row, so both right cells are empty inside, whatever the
    // outer figure.
    f.inner = 0, f.shape = 1, f.line = 2, f.radius = 3;
    f.base.innerRatio = 0.4;
    items.push_back(Make({20,
                          "the circle inside goes and the line becomes dashed along the row; a "
                          "small square becomes a large hexagon down the column",
                          {{"inner figure", kInner, kCircle, kNone, Way::Row},
                           {"outer figure", kShape, kSquare, kHexagon, Way::Column},
                           {"line", kLine, kSolid, kDashed, Way::Row},
                           {"size", kSize, 18, 26, Way::Column}},
                          f}));
  }
  {
    FigureFields f = Base(24);
    // The lower right flag is both turned and mirrored. A half turn takes (x, y) to (-x, -y) and a
    // mirror flips one sign, so either order ends at the same point; after a quarter turn the
    // order would matter.
    f.turn = 0, f.mirror = 1, f.radius = 2, f.line = 3;
    f.base.shape = ShapeKind::Flag;
    items.push_back(Make({21,
                          "the flag turns by a half and shrinks along the row; it is mirrored and "
                          "its dashed line becomes solid down the column",
                          {{"turn", kTurn, 0, 180, Way::Row},
                           {"mirror", kMirror, 0, 1, Way::Column},
                           {"size", kSize, 27, 17, Way::Row},
                           {"line", kLine, kDashed, kSolid, Way::Column}},
                          f}));
  }
  {
    FigureFields f = Base(24);
    f.turn = 0, f.inner = 1, f.line = 2, f.radius = 3;
    // A square looks the same after every 90 degrees, so the 45 used here shows plainly, while a
    // quarter turn would leave its outline unchanged.
    f.base.shape = ShapeKind::Square;
    f.base.innerRatio = 0.4;
    items.push_back(
        Make({22,
              "the square turns by an eighth and grows along the row; the circle inside goes "
              "and the line becomes dashed down the column",
              {{"turn", kTurn, 0, 45, Way::Row},
               {"inner figure", kInner, kCircle, kNone, Way::Column},
               {"line", kLine, kSolid, kDashed, Way::Column},
               {"size", kSize, 18, 26, Way::Row}},
              f}));
  }
  {
    FigureFields f = Base(20);
    f.shape = 0, f.radius = 1, f.line = 2, f.count = 3;
    f.spacingPerRadius = 2, f.spacingExtra = 8;
    items.push_back(Make({23,
                          "solid circles become dashed squares along the row; two small become "
                          "one large down the column",
                          {{"shape", kShape, kCircle, kSquare, Way::Row},
                           {"size", kSize, 14, 24, Way::Column},
                           {"line", kLine, kSolid, kDashed, Way::Row},
                           {"number", kNumber, 2, 1, Way::Column}},
                          f}));
  }
  {
    FigureFields f = Base(17);
    // Place and shape change together along the row: both left cells hold a triangle at -22, both
    // right cells a circle at 22.
    f.du = 0, f.inner = 1, f.shape = 2, f.line = 3;
    f.base.innerRatio = 0.42;
    items.push_back(Make({24,
                          "a triangle on the left becomes a circle on the right along the row; "
                          "the square inside goes and the line becomes dashed down the column",
                          {{"place", kPosition, -22, 22, Way::Row},
                           {"inner figure", kInner, kSquare, kNone, Way::Column},
                           {"shape", kShape, kTriangle, kCircle, Way::Row},
                           {"line", kLine, kSolid, kDashed, Way::Column}},
                          f}));
  }
  // How hard each looks (ItemModel::looks), as the confirmation panel rated them.
  SetLooks(items, {1.0, 1.0, 2.0, 2.25, 1.5, 2.5, 1.0, 1.25, 2.0, 1.0, 1.75, 1.0});
  // Comes after the looks are set, as in set A. The ratings above follow the order of the items,
  // so adding or moving an item means changing that list too.
  BalanceSet(items);
  return items;
}

}  // namespace peklar::itemgen
