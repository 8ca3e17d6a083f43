#pragma once
// Windows icon files (.ico) from renderings of our icon: one 32-bit image with its alpha per
// size, which windres compiles into a program's icon resource. The small ones are bitmaps with
// a transparency mask; the 256-pixel one is a PNG file, as Windows reads them since Vista, a
// small part of the bitmap's size.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/icon_rendering.h"

namespace icon_file {

// The sizes that Windows asks a program's icon for, from the small one of a title bar at
// 100 % to the large one of a folder view.
inline constexpr std::int32_t sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

// Images this large and larger are stored as PNG.
inline constexpr std::int32_t png_from_size = 256;

// The bytes of an icon file holding `images`, each at most 256 pixels a side, in the order
// given. Fully see-through pixels are transparent in the bitmaps' masks too.
std::vector<std::uint8_t> encode(std::span<const platform::icon_rendering> images);

}  // namespace icon_file
