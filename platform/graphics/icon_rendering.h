#pragma once
// The program's icon rendered as RGBA pixels at the square sizes that desktops ask for. The
// desktop theme's PNG files, the larger renderings a window hands its dock and the images of a
// Windows icon file are all made here from the one small indexed drawing.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/icon.h"

namespace platform {

// The sizes, in pixels, of the icon in a desktop icon theme.
inline constexpr std::array<std::int32_t, 6> icon_theme_sizes = {16, 32, 48, 64, 128, 256};

// The largest size render_icon makes.
inline constexpr std::int32_t largest_icon_size = 1024;

// One pixel of a rendering: the colour is not premultiplied; alpha 0 is see-through, 255 opaque.
struct rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;

  friend bool operator==(const rgba&, const rgba&) = default;
};

// One pixel as a rendering made ahead holds it (icon_image): 0xAARRGGBB, not premultiplied.
constexpr std::uint32_t argb(const rgba& pixel) {
  return std::uint32_t{pixel.alpha} << 24 | std::uint32_t{pixel.red} << 16 | std::uint32_t{pixel.green} << 8 |
         std::uint32_t{pixel.blue};
}

// An icon rendered at size x size pixels, rows top to bottom.
struct icon_rendering {
  std::int32_t size = 0;
  std::vector<rgba> pixels;

  const rgba& at(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
  }
};

// Renders the icon at size x size. Where the size is a whole multiple of the drawing's width
// and height, each pixel of the drawing becomes a block of equal pixels; at any other size each
// pixel is the area average of the part of the drawing it covers, with the colours weighted by
// their opacity so that see-through pixels do not darken the edges. Throws
// std::invalid_argument for a size below 1 or above largest_icon_size, or an empty drawing.
icon_rendering render_icon(const icon_picture& icon, std::int32_t size);

}  // namespace platform
