// The bitmap's pixels and their conversion from palette indices to 24 bits.

#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/exception.h"

namespace platform {

namespace {

bool is_indexed(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

// A palette entry holds blue, green and red in the order a 24-bit row stores them.
static_assert(sizeof(TRGBQuad) == 4);

// One row of `width` palette indices to B, G, R. Each pixel is one 4-byte copy of its palette
// entry, whose fourth byte the next pixel overwrites; the last pixel copies only its three
// bytes, so nothing after the row is touched.
void convert_row(const std::uint8_t* in, std::uint8_t* out, std::size_t width,
                 const std::array<TRGBQuad, 256>& colours) {
  if (width == 0) return;
  for (std::size_t x = 0; x + 1 < width; ++x) std::memcpy(out + 3 * x, &colours[in[x]], 4);
  std::memcpy(out + 3 * (width - 1), &colours[in[width - 1]], 3);
}

}  // namespace

TBitmap::TBitmap() : canvas_(*this) {}

void TBitmap::changed() {
  if (OnChange) OnChange();
}

std::size_t TBitmap::row_bytes(std::int32_t width, TPixelFormat format) {
  const std::size_t bytes_per_pixel = format == pf24bit ? 3 : 1;
  return (static_cast<std::size_t>(width) * bytes_per_pixel + 3) & ~std::size_t{3};
}

void TBitmap::Assign(std::int32_t width, std::int32_t height, TPixelFormat format, pixel_buffer pixels,
                     std::vector<TRGBQuad> palette) {
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = row_bytes(width, format);
  pixels_ = std::move(pixels);
  palette_ = std::move(palette);
  changed();
}

void TBitmap::Clear() {
  width_ = height_ = 0;
  format_ = pf24bit;
  stride_ = 0;
  pixels_ = {};
  palette_ = {};
  changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  if (format != pf24bit || !is_indexed(format_)) throw Exception("Invalid pixel format");

  // Each palette index becomes its colour; indices beyond the palette show black.
  std::array<TRGBQuad, 256> colours{};
  std::copy_n(palette_.begin(), std::min(palette_.size(), colours.size()), colours.begin());

  const std::size_t stride = row_bytes(width_, pf24bit);
  const auto width = static_cast<std::size_t>(width_);
  pixel_buffer converted(stride * static_cast<std::size_t>(height_));
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* source = ScanLine(y);
    std::uint8_t* target = converted.data() + static_cast<std::size_t>(y) * stride;
    convert_row(source, target, width, colours);
    std::memset(target + 3 * width, 0, stride - 3 * width);  // the row's padding
  }
  format_ = pf24bit;
  stride_ = stride;
  pixels_ = std::move(converted);
  palette_.clear();
  changed();
}

rgb TBitmap::Pixel(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* row = ScanLine(y);
  if (format_ == pf24bit) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  const std::uint8_t index = row[x];
  if (index >= palette_.size()) return {};
  return {palette_[index].red, palette_[index].green, palette_[index].blue};
}

}  // namespace platform
