#pragma once
// The decoder of Windows bitmap files (.bmp): the file header, then a core, OS/2 2.x or info
// header of any version, the palette and the pixel data, uncompressed, run-length encoded or
// with bit fields. It works on the file's bytes in memory and never reads outside them.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bitmap.h"

namespace platform::bmp {

// The largest picture side the decoder accepts, in pixels.
inline constexpr std::int64_t max_side = 32768;
// The largest picture it accepts, as the size of its 24-bit pixel buffer in bytes.
inline constexpr std::uint64_t max_buffer_bytes = std::uint64_t{256} << 20;

// Decodes the bitmap file `file` into `target`: pictures of 1, 4 and 8 bits per pixel keep
// their palette indices (pf1bit, pf4bit, pf8bit), all others become pf24bit. Raises
// EInvalidGraphic when the file does not begin like a bitmap or describes an impossible or
// oversized picture, EReadError when it ends before its header or its pixel data does; `target`
// is then left as it was.
void decode(std::span<const std::uint8_t> file, TBitmap& target);

}  // namespace platform::bmp
