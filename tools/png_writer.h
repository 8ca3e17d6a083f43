#pragma once
// A small writer of PNG files with 8-bit RGBA pixels: the signature, the header chunk, one
// data chunk holding the rows compressed by zlib, and the end chunk. The icon tools write the
// desktop theme's icons and the largest image of the Windows icon file with it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/graphics/icon_rendering.h"

namespace png_writer {

// The largest side the writer accepts, which keeps every length field far from overflow.
inline constexpr std::int32_t max_side = 4096;

// The complete file as bytes, `pixels` being width * height pixels, rows top to bottom. Raises
// std::invalid_argument for a side outside 1..max_side or a pixel count that does not match.
std::vector<std::uint8_t> encode(std::int32_t width, std::int32_t height, std::span<const platform::rgba> pixels);

// Writes encode(...) to `path`, replacing the file. Raises std::runtime_error when the file
// cannot be written completely.
void write_file(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                std::span<const platform::rgba> pixels);

}  // namespace png_writer
