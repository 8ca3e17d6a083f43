#pragma once
// A picture in memory with a canvas to paint on. Pixels are stored top-down, each row padded
// to a multiple of four bytes: three bytes blue, green, red per pixel for pf24bit, one
// palette index per pixel for the indexed formats (pf1bit, pf4bit, pf8bit).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/core/color.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pixel_buffer.h"

namespace platform {

// The formats a picture can hold: what the bitmap reader gives (the indexed formats keep the
// depth of the file) and the one every picture is converted to.
enum class TPixelFormat : std::uint8_t { pf1bit, pf4bit, pf8bit, pf24bit };
using enum TPixelFormat;

// One palette entry, in the order a bitmap file stores it.
struct TRGBQuad {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;

  friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

class TBitmap {
 public:
  TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  std::int32_t Width() const noexcept { return width_; }
  std::int32_t Height() const noexcept { return height_; }
  bool Empty() const noexcept { return width_ == 0 || height_ == 0; }

  TPixelFormat PixelFormat() const noexcept { return format_; }
  // Converts the pixels to `format`, in place (growing the buffer if the room is not reserved).
  // Only pf24bit is a target, from an indexed format; a picture that already has `format` is
  // left as it is, and any other change throws Exception.
  void SetPixelFormat(TPixelFormat format);

  // Takes over pixels laid out as described above (format pf24bit or indexed) and, for the
  // indexed formats, the palette. The sizes must agree; the decoder guarantees that.
  void Assign(std::int32_t width, std::int32_t height, TPixelFormat format, pixel_buffer pixels,
              std::vector<TRGBQuad> palette);
  // Back to an empty picture.
  void Clear();

  std::size_t BytesPerLine() const noexcept { return stride_; }
  // Row y, 0 at the top; y must lie inside the picture.
  std::uint8_t* ScanLine(std::int32_t y) noexcept { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t* ScanLine(std::int32_t y) const noexcept {
    return pixels_.data() + static_cast<std::size_t>(y) * stride_;
  }
  std::span<const TRGBQuad> Palette() const noexcept { return palette_; }

  // The colour of one pixel inside the picture, in any stored format.
  rgb Pixel(std::int32_t x, std::int32_t y) const;

  TCanvas& Canvas() noexcept { return canvas_; }
  // Told when the picture changes as a whole: new pixels, a new size or format, or a clear.
  // A fill on the canvas reports its own rectangle instead (TCanvas::OnChange).
  std::function<void()> OnChange;

  // Bytes of one row of `width` pixels in `format`, padded to four.
  static std::size_t row_bytes(std::int32_t width, TPixelFormat format);

 private:
  void changed();

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  TPixelFormat format_ = pf24bit;
  std::size_t stride_ = 0;
  pixel_buffer pixels_;
  std::vector<TRGBQuad> palette_;
  TCanvas canvas_;
};

}  // namespace platform
