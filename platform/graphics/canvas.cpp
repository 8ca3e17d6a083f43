// The canvas fill: clipping to the picture, then 24-bit rows filled word by word (with a plain
// twin, pixel by pixel) and indexed rows with the palette entry nearest to the brush colour.

#include "platform/graphics/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/core/fast_paths.h"
#include "platform/graphics/bitmap.h"

namespace platform {

namespace {

// The word-wise fill lays its words down byte for byte as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// Eight pixels of `color` as they lie in a 24-bit row (B, G, R each): 24 bytes, three words.
using row_pattern = std::array<std::uint64_t, 3>;

row_pattern pattern_of(TColor color) {
  const rgb c = to_rgb(color);
  const std::uint64_t pixel = c.blue | std::uint64_t{c.green} << 8 | std::uint64_t{c.red} << 16;
  return {pixel | pixel << 24 | pixel << 48, pixel >> 16 | pixel << 8 | pixel << 32 | pixel << 56,
          pixel >> 8 | pixel << 16 | pixel << 40};
}

// Fills `bytes` bytes of a row (a whole number of pixels): eight pixels at a time as three
// word stores, then whole words, then the last bytes in pieces of four, two and one, so that
// nothing beyond the row's end is touched. Lamps are a few dozen bytes wide, where this beats
// a call of memcpy per row.
void fill_row(std::uint8_t* out, std::size_t bytes, const row_pattern& pattern) {
  // The words are copied into locals: stores through a byte pointer may alias anything, and
  // would make the compiler load the pattern again after every store.
  const std::uint64_t words[3] = {pattern[0], pattern[1], pattern[2]};
  for (; bytes >= 24; bytes -= 24, out += 24) {
    std::memcpy(out, &words[0], 8);
    std::memcpy(out + 8, &words[1], 8);
    std::memcpy(out + 16, &words[2], 8);
  }
  std::uint64_t tail = words[0];
  if (bytes >= 8) {
    std::memcpy(out, &words[0], 8);
    out += 8;
    bytes -= 8;
    tail = words[1];
  }
  if (bytes >= 8) {
    std::memcpy(out, &words[1], 8);
    out += 8;
    bytes -= 8;
    tail = words[2];
  }
  if (bytes & 4) {
    const auto piece = static_cast<std::uint32_t>(tail);
    std::memcpy(out, &piece, 4);
    out += 4;
    tail >>= 32;
  }
  if (bytes & 2) {
    const auto piece = static_cast<std::uint16_t>(tail);
    std::memcpy(out, &piece, 2);
    out += 2;
    tail >>= 16;
  }
  if (bytes & 1) *out = static_cast<std::uint8_t>(tail);
}

// The plain twin of fill_row: `pixels` pixels, one pixel at a time.
void fill_row_plain(std::uint8_t* out, std::size_t pixels, const rgb& colour) {
  for (; pixels > 0; --pixels, out += 3) {
    out[0] = colour.blue;
    out[1] = colour.green;
    out[2] = colour.red;
  }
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
  if (bitmap.PixelFormat() != pf24bit) {
    // A picture not yet converted keeps its indices: the fill takes the palette's nearest colour.
    const std::uint8_t index = nearest_index(bitmap.Palette(), Brush.Color);
    for (std::int32_t y = clipped.top; y < clipped.bottom; ++y)
      std::memset(bitmap.ScanLine(y) + clipped.left, index, width);
  } else if (fast_paths::enabled()) {
    const row_pattern pattern = pattern_of(Brush.Color);
    for (std::int32_t y = clipped.top; y < clipped.bottom; ++y)
      fill_row(bitmap.ScanLine(y) + 3 * static_cast<std::size_t>(clipped.left), 3 * width, pattern);
  } else {
    const rgb colour = to_rgb(Brush.Color);
    for (std::int32_t y = clipped.top; y < clipped.bottom; ++y)
      fill_row_plain(bitmap.ScanLine(y) + 3 * static_cast<std::size_t>(clipped.left), width, colour);
  }
  if (OnChange) OnChange(clipped);
}

}  // namespace platform
