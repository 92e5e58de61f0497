#pragma once

// The participant's choice among the options of the current layout.
namespace peklar {

struct OptionPosition {
  int c;  // column, 0 left, 1 right
  int r;  // row, 0 top
  friend bool operator==(const OptionPosition&, const OptionPosition&) = default;
};

// Where a command moves the marker from `from` in a layout of `rows` rows (3 or 4): arrows step
// and wrap, digits jump (7 and 8 only with four rows), every other code stays.
OptionPosition MoveMarker(OptionPosition from, int command, int rows);

// Moves the marker over the options until Space or Enter confirms one or Esc cancels. Returns the
// position 2r + c + 1 and copies the chosen box into the answer cell, or returns -1 for Esc and
// leaves the boxes alone. Keys typed before it starts are discarded.
int SelectAnswer();

}  // namespace peklar
