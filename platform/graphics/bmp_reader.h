#pragma once
// The decoder of Windows bitmap files (.bmp): the file header, then a core, OS/2 2.x or info
// header of any version, the palette and the pixel data, uncompressed, run-length encoded or
// with bit fields. It reads through a byte_source (a file, or bytes in memory) at the offsets
// the headers give, and takes only the bytes the picture can use: whatever else the file holds
// is never read.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bitmap.h"

namespace platform::bmp {

// The largest picture side the decoder accepts, in pixels.
inline constexpr std::int64_t max_side = 32768;
// The largest picture it accepts, as the size of its 24-bit pixel buffer in bytes.
inline constexpr std::uint64_t max_buffer_bytes = std::uint64_t{256} << 20;

// Where the decoder's bytes come from: a source of known size read at given offsets.
class byte_source {
 public:
  virtual ~byte_source() = default;
  // The size of the source in bytes.
  virtual std::uint64_t size() const = 0;
  // Reads from `offset` until `into` is full or the source ends; returns how many bytes came.
  // Raises EReadError when the source cannot be read.
  virtual std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// Bytes in memory as a source; they must outlive it.
class memory_source final : public byte_source {
 public:
  explicit memory_source(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> into) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// Decodes the bitmap file that `source` holds into `target`: pictures of 1, 4 and 8 bits per
// pixel keep their palette indices (pf1bit, pf4bit, pf8bit), all others become pf24bit.
// Uncompressed 8 and 24-bit rows are read with one read into the bitmap's buffer. Raises
// EInvalidGraphic when the file does not begin like a bitmap or describes an impossible or
// oversized picture, EReadError when it ends before its header or its pixel data does (or
// cannot be read), EOutOfMemory when the memory for the picture cannot be had; `target` is
// then left as it was.
void decode(byte_source& source, TBitmap& target);
// The same for a whole file in memory.
void decode(std::span<const std::uint8_t> file, TBitmap& target);

}  // namespace platform::bmp
