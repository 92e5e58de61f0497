#pragma once

#include <string_view>

// Text output at the cursor of the 80 x 25 text grid: in the graphics mode each character is
// painted into its 8 x 14 cell of the page, in the text mode it is written to the text screen.
namespace peklar {

enum class LineEnd { No, Yes };

void Locate(int row, int column);
void Locate(int row);
int CursorRow();
int CursorColumn();
void PrintText(std::string_view text, LineEnd lineEnd);
void PrintNumber(int value, LineEnd lineEnd);
void PrintUsing(std::string_view picture, int value, LineEnd lineEnd);

}  // namespace peklar
