#pragma once

#include <cstdint>
#include <vector>

// Image blocks: a rectangle of the graphics mode's page saved into memory and put back, in
// place or by exclusive-or.
namespace peklar {

// Width and height words, then per row four bit-plane strips (attribute bits 1, 2, 4, 8).
using ImageBlock = std::vector<std::uint8_t>;

enum class PutMode { Replace, Xor };

ImageBlock SaveBlock(int x1, int y1, int x2, int y2);
void PutBlock(int x, int y, const ImageBlock& block, PutMode mode);

}  // namespace peklar
