#pragma once
// A small writer for uncompressed Windows bitmaps with 8 bits per pixel: the 14-byte file
// header, the 40-byte info header, the palette of the colours used and the rows bottom-up,
// each padded to a multiple of four bytes. The panel picture tool stores its drawing with it.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/color.h"

namespace bmp_writer {

// A picture of palette indices, rows top-down, `width` * `height` of them without padding.
struct indexed_image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<platform::rgb> palette;  // 1 to 256 colours
  std::vector<std::uint8_t> pixels;    // each one below palette.size()

  friend bool operator==(const indexed_image&, const indexed_image&) = default;
};

// The largest picture side the writer accepts, which keeps every size field far from overflow.
inline constexpr std::int32_t max_side = 16384;

// The complete file as bytes. Raises std::invalid_argument for a side outside 1..max_side, a
// palette outside 1..256 colours, a pixel count that does not match, or an index past the palette.
std::vector<std::uint8_t> encode(const indexed_image& image);

// Writes encode(image) to `path`, replacing the file. Raises std::runtime_error when the file
// cannot be written completely.
void write_file(const std::filesystem::path& path, const indexed_image& image);

}  // namespace bmp_writer
