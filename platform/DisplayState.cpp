/*
 * Turns a 6-bit colour value into 8-bit red, green and blue.
 */
#include "platform/DisplayState.h"

namespace peklar {

Rgb ColourValueToRgb(int colourValue) {
  const int value = colourValue & kMaxColourValue;
  const auto channel = [value](int primaryBit, int secondaryBit) {
    // Value 20 has bits 4 and 2 set: red level 2 (0xAA), green level 1 (0x55), blue 0.
    const int level = 2 * ((value >> primaryBit) & 1) + ((value >> secondaryBit) & 1);
    return static_cast<std::uint8_t>(0x55 * level);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

}  // namespace peklar
