// The icon file's layout: a directory of entries, then per image either a whole PNG file or a
// BITMAPINFOHEADER whose height counts the colour rows and the mask rows together, the colour
// rows as BGRA from the bottom up, and the 1-bit mask rows (1 = transparent) padded to 32
// bits, also from the bottom.

#include "tools/icon_file.h"

#include <stdexcept>

#include "tools/png_writer.h"

namespace icon_file {

using platform::icon_rendering;
using platform::rgba;

namespace {

void append_u16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void append_u32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  append_u16(bytes, value & 0xFFFF);
  append_u16(bytes, value >> 16);
}

std::size_t mask_stride(std::int32_t size) { return (static_cast<std::size_t>(size) + 31) / 32 * 4; }

std::size_t bitmap_size(const icon_rendering& image) {
  const auto size = static_cast<std::size_t>(image.size);
  return 40 + size * size * 4 + mask_stride(image.size) * size;
}

void append_bitmap(std::vector<std::uint8_t>& bytes, const icon_rendering& image) {
  append_u32(bytes, 40);                                                   // Header size.
  append_u32(bytes, static_cast<std::uint32_t>(image.size));               // Width.
  append_u32(bytes, static_cast<std::uint32_t>(image.size) * 2);           // Colour rows and mask rows.
  append_u16(bytes, 1);                                                    // Planes.
  append_u16(bytes, 32);                                                   // Bits per pixel.
  append_u32(bytes, 0);                                                    // Uncompressed.
  append_u32(bytes, static_cast<std::uint32_t>(bitmap_size(image) - 40));  // Image size.
  for (int i = 0; i < 4; ++i) append_u32(bytes, 0);                        // Resolution and palette: unused.
  for (std::int32_t y = image.size - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < image.size; ++x) {
      const rgba& pixel = image.at(x, y);
      bytes.push_back(pixel.blue);
      bytes.push_back(pixel.green);
      bytes.push_back(pixel.red);
      bytes.push_back(pixel.alpha);
    }
  }
  for (std::int32_t y = image.size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(mask_stride(image.size), 0);
    for (std::int32_t x = 0; x < image.size; ++x)
      if (image.at(x, y).alpha == 0) row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
}

// One image's bytes as the file stores them: a PNG file from png_from_size up, else a bitmap.
std::vector<std::uint8_t> image_bytes(const icon_rendering& image) {
  if (image.size >= png_from_size) return png_writer::encode(image.size, image.size, image.pixels);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(bitmap_size(image));
  append_bitmap(bytes, image);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> encode(std::span<const icon_rendering> images) {
  std::vector<std::vector<std::uint8_t>> stored;
  for (const icon_rendering& image : images) {
    if (image.size < 1 || image.size > 256) throw std::invalid_argument("an icon image must be 1 to 256 pixels a side");
    stored.push_back(image_bytes(image));
  }
  std::vector<std::uint8_t> bytes;
  append_u16(bytes, 0);  // Reserved.
  append_u16(bytes, 1);  // An icon, not a cursor.
  append_u16(bytes, static_cast<std::uint32_t>(images.size()));
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t index = 0; index < images.size(); ++index) {
    const icon_rendering& image = images[index];
    bytes.push_back(static_cast<std::uint8_t>(image.size));  // Width; 0 stands for 256.
    bytes.push_back(static_cast<std::uint8_t>(image.size));  // Height; 0 stands for 256.
    bytes.push_back(0);                                      // No palette.
    bytes.push_back(0);                                      // Reserved.
    append_u16(bytes, 1);                                    // Planes.
    append_u16(bytes, 32);                                   // Bits per pixel.
    append_u32(bytes, static_cast<std::uint32_t>(stored[index].size()));
    append_u32(bytes, static_cast<std::uint32_t>(offset));
    offset += stored[index].size();
  }
  for (const std::vector<std::uint8_t>& image : stored) bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

}  // namespace icon_file
