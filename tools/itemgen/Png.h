#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGB image and its PNG file (libpng).
namespace peklar::itemgen {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row

  Image() = default;
  Image(int w, int h, std::uint8_t grey = 0)
      : width(w), height(h), rgb(static_cast<std::size_t>(3 * w * h), grey) {}
  void Set(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgb[static_cast<std::size_t>(3 * (y * width + x))];
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
  }
};

// Returns false when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace peklar::itemgen
