#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/exception.h"

namespace platform {

namespace {

bool is_indexed(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

}  // namespace

TBitmap::TBitmap() : canvas_(*this) {}

std::size_t TBitmap::row_bytes(std::int32_t width, TPixelFormat format) {
  const std::size_t bytes_per_pixel = format == pf24bit ? 3 : 1;
  return (static_cast<std::size_t>(width) * bytes_per_pixel + 3) & ~std::size_t{3};
}

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  format_ = pf24bit;
  stride_ = row_bytes(width_, format_);
  pixels_.assign(stride_ * static_cast<std::size_t>(height_), 0);
  palette_.clear();
}

void TBitmap::Assign(std::int32_t width, std::int32_t height, TPixelFormat format, std::vector<std::uint8_t> pixels,
                     std::vector<TRGBQuad> palette) {
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = row_bytes(width, format);
  pixels_ = std::move(pixels);
  palette_ = std::move(palette);
}

void TBitmap::Clear() {
  width_ = height_ = 0;
  format_ = pf24bit;
  stride_ = 0;
  pixels_ = {};
  palette_ = {};
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  if (format != pf24bit || !is_indexed(format_)) throw Exception("Invalid pixel format");

  // Each palette index becomes its colour; indices beyond the palette show black.
  std::array<std::array<std::uint8_t, 3>, 256> lookup{};
  for (std::size_t i = 0; i < palette_.size() && i < lookup.size(); ++i)
    lookup[i] = {palette_[i].blue, palette_[i].green, palette_[i].red};

  const std::size_t stride = row_bytes(width_, pf24bit);
  std::vector<std::uint8_t> converted(stride * static_cast<std::size_t>(height_));
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* source = ScanLine(y);
    std::uint8_t* target = converted.data() + static_cast<std::size_t>(y) * stride;
    for (std::int32_t x = 0; x < width_; ++x) std::memcpy(target + 3 * x, lookup[source[x]].data(), 3);
  }
  format_ = pf24bit;
  stride_ = stride;
  pixels_ = std::move(converted);
  palette_.clear();
}

rgb TBitmap::Pixel(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* row = ScanLine(y);
  if (format_ == pf24bit) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  const std::uint8_t index = row[x];
  if (index >= palette_.size()) return {};
  return {palette_[index].red, palette_[index].green, palette_[index].blue};
}

}  // namespace platform
