// The bitmap's pixels and their conversion from palette indices to 24 bits.

#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/exception.h"
#include "platform/os/pages.h"

namespace platform {

namespace {

bool is_indexed(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

// A palette entry's colour as the four bytes that end with it: a free byte, then blue, green
// and red in the order a 24-bit row stores them.
using colour_bytes = std::array<std::uint8_t, 4>;

// One row of `width` palette indices to B, G, R, from its last pixel back to its first, so that
// the row may lie in the same buffer at or after its indices. Each pixel is one 4-byte copy
// whose free first byte lands on the last byte of the pixel before it, which is written next;
// the first pixel copies only its three bytes, so nothing before the row is touched.
void convert_row_backwards(const std::uint8_t* in, std::uint8_t* out, std::size_t width,
                           const std::array<colour_bytes, 256>& colours) {
  if (width == 0) return;
  for (std::size_t x = width - 1; x > 0; --x) std::memcpy(out + 3 * x - 1, colours[in[x]].data(), 4);
  std::memcpy(out, colours[in[0]].data() + 1, 3);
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
  std::array<colour_bytes, 256> colours{};
  for (std::size_t i = 0; i < palette_.size() && i < colours.size(); ++i)
    colours[i] = {0, palette_[i].blue, palette_[i].green, palette_[i].red};

  // In place: the loader leaves room for the 24-bit rows behind the indices, so the pages that
  // hold the indices take the first colours and no second buffer has to be mapped. Converted
  // from the last row back, every row lands at or after where its indices are, and only on
  // indices already converted.
  const std::size_t index_stride = stride_;
  const std::size_t stride = row_bytes(width_, pf24bit);
  const auto width = static_cast<std::size_t>(width_);
  pixels_.resize(stride * static_cast<std::size_t>(height_));
  // Beyond the indices every byte is written below: its pages get their memory in one call
  // rather than a fault each (some 800 for the panel's picture).
  const std::size_t index_bytes = index_stride * static_cast<std::size_t>(height_);
  os::prepare_for_writing(pixels_.data() + index_bytes, pixels_.size() - index_bytes);
  for (std::int32_t y = height_ - 1; y >= 0; --y) {
    const std::uint8_t* source = pixels_.data() + static_cast<std::size_t>(y) * index_stride;
    std::uint8_t* target = pixels_.data() + static_cast<std::size_t>(y) * stride;
    convert_row_backwards(source, target, width, colours);
    std::memset(target + 3 * width, 0, stride - 3 * width);  // the row's padding
  }
  format_ = pf24bit;
  stride_ = stride;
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
