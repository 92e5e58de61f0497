#include "tools/itemgen/Raster.h"

#include <gtest/gtest.h>

#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar::itemgen {
namespace {

// The model's pictures are compared with what the display draws, so the model's line rule must
// be the display's, pixel for pixel, for lines of every slope and direction.
TEST(LinePixels, SetsTheSamePixelsAsTheDisplay) {
  ScopedVirtualHost host;
  OpenGraphicsMode();
  SetPixelCoordinates();
  const Point from{320, 175};
  for (int dx = -37; dx <= 37; dx += 3) {
    for (int dy = -29; dy <= 29; dy += 2) {
      ClearScreen();
      const Point to{from.x + dx, from.y + dy};
      DrawLine(from.x, from.y, to.x, to.y, 9);
      Bitmap drawn(kScreenWidth, kScreenHeight);
      for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          if (PixelAttribute(x, y) == 9) drawn.Set(x, y);
        }
      }
      Picture line;
      line.Add({from, to});
      ASSERT_EQ(drawn, Rasterize(line, kScreenWidth, kScreenHeight)) << dx << ", " << dy;
    }
  }
}

}  // namespace
}  // namespace peklar::itemgen
