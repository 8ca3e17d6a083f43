#pragma once
// The decoder of Windows bitmap files (.bmp): the file header, then a core, OS/2 2.x or info
// header of any version, the palette and the pixel data, uncompressed, run-length encoded or
// with bit fields. It works on the file's bytes in memory and never reads outside them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// How much of a file's start plan_rows wants to see.
inline constexpr std::size_t head_bytes = 64 * 1024;

// Where the rows of an uncompressed 8 or 24-bit picture lie in its file, so that a loader can
// read them straight into the bitmap's buffer: such file rows are padded exactly like the
// bitmap's rows.
struct row_plan {
  std::int32_t width = 0;
  std::int32_t height = 0;
  TPixelFormat format = pf24bit;   // pf8bit or pf24bit
  std::vector<TRGBQuad> palette;   // for pf8bit
  std::uint64_t pixel_offset = 0;  // where the first file row starts
  std::size_t stride = 0;          // bytes per row, in the file and in the bitmap
  std::size_t pixel_bytes = 0;     // bytes of pixels per row, before the padding
  bool top_down = false;           // the first file row is the top row
  std::size_t data_bytes = 0;      // bytes to read: every row, the last maybe without padding
};

// From `head`, the first bytes (up to head_bytes) of a file of `file_size` bytes: the plan for
// reading its rows directly, or nothing when the picture needs decode() on the whole file.
// Raises the same errors as decode() for a picture that it refuses, including one whose rows
// do not fit in the file.
std::optional<row_plan> plan_rows(std::span<const std::uint8_t> head, std::uint64_t file_size);

}  // namespace platform::bmp
