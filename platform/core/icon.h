#pragma once
// A program icon as plain data: a small indexed picture with its palette, one index per pixel,
// rows top to bottom. Each backend turns it into its own system's form (a Qt pixmap, a Windows
// icon resource, PNG files for a desktop theme); nothing here names a window system.
//
// The drawing is written as character art, one character per pixel, and turned into indices at
// compile time, so that the source keeps the one readable drawing:
//
//   constexpr platform::icon_colour colours[] = {{' ', {}, true}, {'.', {14, 15, 18}}};
//   constexpr auto icon = platform::make_icon<2, 2>(colours, {". ", " ."});

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/color.h"

namespace platform {

// One palette entry: the character that stands for it in the drawing, its colour, and whether
// pixels of it are see-through (the colour is then not shown).
struct icon_colour {
  char key = ' ';
  rgb colour;
  bool transparent = false;
};

// A rendering of an icon at a larger size made ahead of time, at build time: size x size
// pixels, rows top to bottom, each 0xAARRGGBB with the colour not premultiplied, as X11's icon
// property, Qt's ARGB32 images and 32-bit Windows bitmaps hold them in memory.
struct icon_image {
  std::int32_t size = 0;
  std::span<const std::uint32_t> pixels;
};

// A view of an icon's data; the data must outlive it.
struct icon_picture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::span<const icon_colour> palette;
  std::span<const std::uint8_t> pixels;  // width * height palette indices, row after row
  // Renderings of the drawing made ahead, if any: a backend renders a size it needs that is
  // not among them.
  std::span<const icon_image> renderings;

  const icon_colour& at(std::int32_t x, std::int32_t y) const {
    return palette[pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]];
  }
};

// An icon's data, owned: made by make_icon.
template <std::size_t Width, std::size_t Height, std::size_t Colours>
struct icon_data {
  std::array<icon_colour, Colours> palette{};
  std::array<std::uint8_t, Width * Height> pixels{};

  icon_picture picture() const {
    return {static_cast<std::int32_t>(Width), static_cast<std::int32_t>(Height), palette, pixels, {}};
  }
};

// Turns character art into indices. A character that is not in the palette, or a row of the
// wrong length, stops the compilation (the throw cannot be evaluated as a constant).
template <std::size_t Width, std::size_t Height, std::size_t Colours>
consteval icon_data<Width, Height, Colours> make_icon(const icon_colour (&palette)[Colours],
                                                      const std::string_view (&rows)[Height]) {
  icon_data<Width, Height, Colours> icon;
  for (std::size_t i = 0; i < Colours; ++i) icon.palette[i] = palette[i];
  for (std::size_t y = 0; y < Height; ++y) {
    if (rows[y].size() != Width) throw "a row of the drawing has the wrong length";
    for (std::size_t x = 0; x < Width; ++x) {
      std::size_t index = Colours;
      for (std::size_t i = 0; i < Colours; ++i)
        if (palette[i].key == rows[y][x]) index = i;
      if (index == Colours) throw "the drawing uses a character that is not in its palette";
      icon.pixels[y * Width + x] = static_cast<std::uint8_t>(index);
    }
  }
  return icon;
}

}  // namespace platform
