#include "tools/bmp_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace bmp_writer {

namespace {

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t info_header_size = 40;
// 96 dots per inch, in the pixels per metre that the info header counts.
constexpr std::uint32_t pixels_per_metre = 3780;

void append_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  append_u16(out, value & 0xFFFF);
  append_u16(out, value >> 16);
}

void check(const indexed_image& image) {
  if (image.width < 1 || image.width > max_side || image.height < 1 || image.height > max_side)
    throw std::invalid_argument("bitmap side outside 1.." + std::to_string(max_side));
  if (image.palette.empty() || image.palette.size() > 256)
    throw std::invalid_argument("palette needs 1 to 256 colours");
  // Both sides are at most max_side, so the product fits easily in 64 bits.
  const auto count = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
  if (image.pixels.size() != count) throw std::invalid_argument("pixel count does not match width * height");
  const std::uint8_t highest = *std::ranges::max_element(image.pixels);
  if (highest >= image.palette.size()) throw std::invalid_argument("pixel index past the end of the palette");
}

}  // namespace

std::vector<std::uint8_t> encode(const indexed_image& image) {
  check(image);
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::uint32_t stride = (width + 3) / 4 * 4;
  const auto palette_bytes = static_cast<std::uint32_t>(image.palette.size() * 4);
  const std::uint32_t pixel_offset = file_header_size + info_header_size + palette_bytes;
  const std::uint32_t image_bytes = stride * height;

  std::vector<std::uint8_t> out;
  out.reserve(pixel_offset + image_bytes);
  // File header.
  out.push_back('B');
  out.push_back('M');
  append_u32(out, pixel_offset + image_bytes);  // size of the whole file
  append_u32(out, 0);                           // two reserved words
  append_u32(out, pixel_offset);                // where the pixel rows start
  // Info header.
  append_u32(out, info_header_size);
  append_u32(out, width);
  append_u32(out, height);  // positive: the rows are stored bottom-up
  append_u16(out, 1);       // planes
  append_u16(out, 8);       // bits per pixel
  append_u32(out, 0);       // no compression
  append_u32(out, image_bytes);
  append_u32(out, pixels_per_metre);
  append_u32(out, pixels_per_metre);
  append_u32(out, static_cast<std::uint32_t>(image.palette.size()));  // colours used
  append_u32(out, 0);                                                 // all colours are important
  // Palette: blue, green, red, reserved.
  for (const platform::rgb& colour : image.palette) {
    out.push_back(colour.blue);
    out.push_back(colour.green);
    out.push_back(colour.red);
    out.push_back(0);
  }
  // Rows, the bottom one first, padded with zeros.
  for (std::uint32_t row = height; row-- > 0;) {
    const auto first = image.pixels.begin() + static_cast<std::ptrdiff_t>(row * width);
    out.insert(out.end(), first, first + width);
    out.insert(out.end(), stride - width, 0);
  }
  return out;
}

void write_file(const std::filesystem::path& path, const indexed_image& image) {
  const std::vector<std::uint8_t> bytes = encode(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot create " + path.string());
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace bmp_writer
