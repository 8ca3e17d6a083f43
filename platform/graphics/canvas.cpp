#include "platform/graphics/canvas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/graphics/bitmap.h"

namespace platform {

namespace {

std::array<std::uint8_t, 3> bgr_of(TColor color) {
  const rgb c = to_rgb(color);
  return {c.blue, c.green, c.red};
}

// The palette entry closest to `color` (squared distance), as GDI picks it for indexed pictures.
std::uint8_t nearest_index(std::span<const TRGBQuad> palette, TColor color) {
  const rgb c = to_rgb(color);
  std::uint8_t best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
    const int dr = palette[i].red - c.red;
    const int dg = palette[i].green - c.green;
    const int db = palette[i].blue - c.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

}  // namespace

void TCanvas::FillRect(const rect& area) {
  TBitmap& bitmap = bitmap_;
  // Clip to the picture first, so that no rectangle can reach outside its pixels.
  const rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, bitmap.Width()),
                     std::min(area.bottom, bitmap.Height())};
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;

  const auto width = static_cast<std::size_t>(clipped.right - clipped.left);
  if (bitmap.PixelFormat() == pf24bit) {
    const auto bgr = bgr_of(Brush.Color);
    std::uint8_t* first_row = bitmap.ScanLine(clipped.top) + 3 * static_cast<std::size_t>(clipped.left);
    for (std::size_t x = 0; x < width; ++x) std::memcpy(first_row + 3 * x, bgr.data(), 3);
    for (std::int32_t y = clipped.top + 1; y < clipped.bottom; ++y)
      std::memcpy(bitmap.ScanLine(y) + 3 * static_cast<std::size_t>(clipped.left), first_row, 3 * width);
  } else {
    const std::uint8_t index = nearest_index(bitmap.Palette(), Brush.Color);
    for (std::int32_t y = clipped.top; y < clipped.bottom; ++y)
      std::memset(bitmap.ScanLine(y) + clipped.left, index, width);
  }
  if (OnChange) OnChange(clipped);
}

}  // namespace platform
