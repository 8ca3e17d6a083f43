// PNG encoding: our own chunks around a zlib stream from zlib itself, which also gives the
// chunks' CRC-32.

#include "tools/png_writer.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

#include <zlib.h>

namespace png_writer {
namespace {

void append_u32_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: its length, its type, its data, and the CRC of type and data.
void append_chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  append_u32_big_endian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const std::span<const std::uint8_t> checked = std::span(out).subspan(type_start);
  append_u32_big_endian(out, static_cast<std::uint32_t>(::crc32(0, checked.data(), static_cast<uInt>(checked.size()))));
}

// The rows as a zlib stream, compressed as far as zlib goes.
std::vector<std::uint8_t> compressed_zlib_stream(std::span<const std::uint8_t> raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib could not compress the image");
  out.resize(size);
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
  append_chunk(out, "IDAT", compressed_zlib_stream(raw));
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
