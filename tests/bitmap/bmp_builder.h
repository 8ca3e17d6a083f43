#pragma once
// Builds small Windows bitmap files in memory for the tests: a description with one field per
// header value, written out byte by byte as the file format lays them down.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace bmp_test {

// One palette entry or expected pixel as red, green, blue.
struct colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// A bitmap file to build. Defaults give an info header (40 bytes), bottom-up, uncompressed.
struct bmp_description {
  std::uint32_t header_size = 40;             // 12 core, 16..64 OS/2 2.x, 40/52/56/108/124 info
  std::int32_t width = 1;                     // biWidth (bcWidth: written as 16 bits)
  std::int32_t height = 1;                    // biHeight, negative for top-down rows
  std::uint16_t planes = 1;                   // biPlanes
  std::uint16_t bits = 24;                    // biBitCount
  std::uint32_t compression = 0;              // biCompression: 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields, 6 alpha bit fields
  std::uint32_t colours_used = 0;             // biClrUsed
  std::vector<std::uint32_t> masks;           // red, green, blue (, alpha): inside headers of 52 bytes and
                                              // more, after a 40-byte header otherwise
  std::vector<colour> palette;                // written as B, G, R (, 0 unless core header)
  std::uint32_t gap = 0;                      // bytes between the palette and the pixels
  std::optional<std::uint32_t> pixel_offset;  // bfOffBits; by default right after gap
  std::vector<std::uint8_t> pixels;           // the pixel data as stored, rows padded by the caller
};

inline void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The file bytes for `d`.
inline std::vector<std::uint8_t> make_bmp(const bmp_description& d) {
  const bool core = d.header_size == 12;
  const bool masks_after_header = d.header_size < 52 && !d.masks.empty();
  const std::size_t entry = core ? 3 : 4;
  const auto offset = static_cast<std::uint32_t>(14 + d.header_size + (masks_after_header ? 4 * d.masks.size() : 0) +
                                                 entry * d.palette.size() + d.gap);

  std::vector<std::uint8_t> out;
  out.push_back('B');  // bfType
  out.push_back('M');
  put32(out, static_cast<std::uint32_t>(offset + d.pixels.size()));  // bfSize
  put32(out, 0);                                                     // bfReserved1, bfReserved2
  put32(out, d.pixel_offset.value_or(offset));                       // bfOffBits

  const std::size_t header_start = out.size();
  put32(out, d.header_size);  // biSize
  if (core) {
    put16(out, static_cast<std::uint32_t>(d.width));   // bcWidth
    put16(out, static_cast<std::uint32_t>(d.height));  // bcHeight
  } else {
    put32(out, static_cast<std::uint32_t>(d.width));   // biWidth
    put32(out, static_cast<std::uint32_t>(d.height));  // biHeight
  }
  put16(out, d.planes);  // biPlanes
  put16(out, d.bits);    // biBitCount
  // The optional fields, as far as the header reaches.
  const std::array<std::uint32_t, 6> fields{d.compression,                                // biCompression
                                            static_cast<std::uint32_t>(d.pixels.size()),  // biSizeImage
                                            2835,                                         // biXPelsPerMeter
                                            2835,                                         // biYPelsPerMeter
                                            d.colours_used,                               // biClrUsed
                                            0};                                           // biClrImportant
  for (std::uint32_t field : fields)
    if (out.size() - header_start + 4 <= d.header_size) put32(out, field);
  if (d.header_size >= 52)
    for (std::uint32_t mask : d.masks)
      if (out.size() - header_start + 4 <= d.header_size) put32(out, mask);
  while (out.size() - header_start < d.header_size) out.push_back(0);  // the rest of a newer header
  if (masks_after_header)
    for (std::uint32_t mask : d.masks) put32(out, mask);

  for (const colour& c : d.palette) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), d.gap, 0xEE);
  out.insert(out.end(), d.pixels.begin(), d.pixels.end());
  return out;
}

}  // namespace bmp_test
