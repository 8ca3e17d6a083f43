// PNG encoding without a compression library: the zlib stream is made of stored (uncompressed)
// deflate blocks, which every PNG reader must accept; the icons are small, so size is no concern.

#include "tools/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace png_writer {
namespace {

// The CRC-32 of PNG chunks (the polynomial 0xEDB88320, reflected), table made at compile time.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) crc = crc_table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// The Adler-32 checksum that ends a zlib stream.
std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void append_u32_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_u16_little_endian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// A chunk: its length, its type, its data, and the CRC of type and data.
void append_chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  append_u32_big_endian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  append_u32_big_endian(out, crc32(std::span(out).subspan(type_start)));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each) holding `raw`.
std::vector<std::uint8_t> stored_zlib_stream(std::span<const std::uint8_t> raw) {
  constexpr std::size_t largest_block = 65535;
  std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window; the check bits make 0x7801 % 31 == 0
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(largest_block, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);  // BFINAL, and BTYPE 00: stored
    append_u16_little_endian(out, static_cast<std::uint32_t>(length));
    append_u16_little_endian(out, static_cast<std::uint32_t>(~length & 0xFFFF));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  append_u32_big_endian(out, adler32(raw));
  return out;
}

}  // namespace

std::vector<std::uint8_t> encode(std::int32_t width, std::int32_t height, std::span<const platform::rgba> pixels) {
  if (width < 1 || width > max_side || height < 1 || height > max_side)
    throw std::invalid_argument("image side out of range");
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("pixel count does not match the size");

  // Each row: filter type 0 (none), then red, green, blue, alpha per pixel.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
  for (std::int32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    for (std::int32_t x = 0; x < width; ++x) {
      const platform::rgba& pixel =
          pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      raw.insert(raw.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
    }
  }

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  append_u32_big_endian(header, static_cast<std::uint32_t>(width));
  append_u32_big_endian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  append_chunk(out, "IHDR", header);
  append_chunk(out, "IDAT", stored_zlib_stream(raw));
  append_chunk(out, "IEND", {});
  return out;
}

void write_file(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                std::span<const platform::rgba> pixels) {
  const std::vector<std::uint8_t> bytes = encode(width, height, pixels);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot create " + path.string());
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace png_writer
