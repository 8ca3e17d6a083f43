// The canvas fill: clipping to the picture, then the first row of the rectangle filled pixel
// by pixel and copied into the others.

#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/bitmap.h"

namespace platform {

namespace {

// Fills `pixels` pixels of a 24-bit row with `colour`.
void fill_row(std::uint8_t* out, std::size_t pixels, const rgb& colour) {
  for (; pixels > 0; --pixels, out += 3) {
    out[0] = colour.blue;
    out[1] = colour.green;
    out[2] = colour.red;
  }
}

}  // namespace

void TCanvas::FillRect(const rect& area) {
  TBitmap& bitmap = bitmap_;
  // Clip to the picture first, so that no rectangle can reach outside its pixels.
  const rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, bitmap.Width()),
                     std::min(area.bottom, bitmap.Height())};
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;
  // Only a 24-bit picture is painted on; its owner converts it first.
  if (bitmap.PixelFormat() != pf24bit) return;

  const auto width = static_cast<std::size_t>(clipped.right - clipped.left);
  const rgb colour = to_rgb(Brush.Color);
  // The first row pixel by pixel; every further row is a copy of it, which memcpy makes fast.
  std::uint8_t* first = bitmap.ScanLine(clipped.top) + 3 * static_cast<std::size_t>(clipped.left);
  fill_row(first, width, colour);
  for (std::int32_t y = clipped.top + 1; y < clipped.bottom; ++y)
    std::memcpy(bitmap.ScanLine(y) + 3 * static_cast<std::size_t>(clipped.left), first, 3 * width);
  if (OnChange) OnChange(clipped);
}

}  // namespace platform
