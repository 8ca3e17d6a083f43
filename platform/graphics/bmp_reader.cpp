#include "platform/graphics/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "platform/graphics/graphics_errors.h"

namespace platform::bmp {

namespace {

// Reads little-endian values from bytes already read and knows how many remain; a read that
// would pass their end raises EReadError, so nothing is ever read outside them.
class cursor {
 public:
  cursor(std::span<const std::uint8_t> bytes, std::size_t position)
      : bytes_(bytes), position_(std::min(position, bytes.size())) {}

  std::size_t remaining() const noexcept { return bytes_.size() - position_; }

  std::uint8_t u8() {
    need(1);
    return bytes_[position_++];
  }
  std::uint16_t u16() {
    need(2);
    const auto value = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
    position_ += 2;
    return value;
  }
  std::uint32_t u32() {
    need(4);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[position_ + static_cast<std::size_t>(i)];
    position_ += 4;
    return value;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  void skip(std::size_t count) {
    need(count);
    position_ += count;
  }

 private:
  void need(std::size_t count) const {
    if (count > remaining()) throw EReadError();
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_;
};

// Fills `into` from `offset` of the source; a source that ends first raises EReadError.
void read_exactly(byte_source& source, std::uint64_t offset, std::span<std::uint8_t> into) {
  if (source.read_at(offset, into) != into.size()) throw EReadError();
}

constexpr std::size_t file_header_bytes = 14;
// The longest bitmap header, the version 5 info header.
constexpr std::size_t max_header_bytes = 124;
// The buffer through which the rows that need decoding and the run-length codes are read.
constexpr std::size_t read_buffer_bytes = 64 * 1024;

// The values of the compression field.
enum compression : std::uint32_t {
  bi_rgb = 0,
  bi_rle8 = 1,
  bi_rle4 = 2,
  bi_bitfields = 3,  // in an OS/2 2.x header: Huffman 1D, which we do not read
  bi_jpeg = 4,       // in an OS/2 2.x header: RLE24, which we do not read either
  bi_png = 5,
  bi_alphabitfields = 6,
};

// Which of the header families the file uses; they differ in field sizes and palette entries.
enum class header_kind { core, os2, info };

// What the headers say, with every size already widened to 64 bits.
struct header {
  header_kind kind = header_kind::info;
  std::int64_t width = 0;
  std::int64_t height = 0;  // always positive; top_down tells the row order
  bool top_down = false;
  std::uint16_t planes = 0;
  std::uint16_t bits = 0;
  std::uint32_t compression = bi_rgb;
  std::uint32_t colors_used = 0;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue; alpha is ignored
  std::uint64_t palette_offset = 0;      // where the palette starts: right after the headers
  std::uint64_t palette_entry_bytes = 4;
  std::uint64_t pixel_offset = 0;
};

header_kind kind_of_header(std::uint32_t size) {
  if (size == 12) return header_kind::core;
  if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) return header_kind::info;
  if (size >= 16 && size <= 64) return header_kind::os2;
  throw EInvalidGraphic();
}

// Reads the file header, the bitmap header and any masks that follow it, and refuses every
// impossible or oversized picture before anything is allocated.
header read_header(byte_source& source) {
  const std::uint64_t file_size = source.size();
  std::array<std::uint8_t, file_header_bytes + max_header_bytes> head{};
  // The file header and the size of the bitmap header, as far as the file has them.
  const std::size_t start = source.read_at(0, std::span(head).first(file_header_bytes + 4));
  // A file shorter than the file header ends before its header does.
  if (start < file_header_bytes) throw EReadError();
  cursor in(std::span<const std::uint8_t>(head).first(start), 0);
  if (in.u8() != 'B' || in.u8() != 'M') throw EInvalidGraphic();
  in.skip(8);  // bfSize (the real size of the file is what counts), bfReserved1, bfReserved2
  header h;
  h.pixel_offset = in.u32();  // bfOffBits
  const std::uint32_t header_size = in.u32();
  h.kind = kind_of_header(header_size);
  // The whole bitmap header must be in the file.
  read_exactly(source, file_header_bytes + 4, std::span(head).subspan(file_header_bytes + 4, header_size - 4));

  cursor fields(std::span<const std::uint8_t>(head).first(file_header_bytes + header_size), file_header_bytes + 4);
  if (h.kind == header_kind::core) {
    h.width = fields.u16();   // bcWidth, unsigned
    h.height = fields.u16();  // bcHeight, unsigned: always bottom-up
    h.planes = fields.u16();  // bcPlanes
    h.bits = fields.u16();    // bcBitCount
    h.palette_entry_bytes = 3;
  } else {
    h.width = fields.i32();                    // biWidth
    const std::int64_t height = fields.i32();  // biHeight, negative for top-down rows
    h.top_down = height < 0;
    h.height = height < 0 ? -height : height;  // in 64 bits, so INT_MIN is safe
    h.planes = fields.u16();                   // biPlanes
    h.bits = fields.u16();                     // biBitCount
    // The OS/2 2.x header may stop after any field; the missing ones count as zero.
    if (fields.remaining() >= 4) h.compression = fields.u32();  // biCompression
    if (fields.remaining() >= 16) {
      fields.skip(12);               // biSizeImage, biXPelsPerMeter, biYPelsPerMeter
      h.colors_used = fields.u32();  // biClrUsed
    }
  }
  h.palette_offset = file_header_bytes + header_size;

  // Header values no picture can have.
  if (h.planes != 1) throw EInvalidGraphic();
  if (h.width <= 0 || h.height <= 0) throw EInvalidGraphic();
  // Oversized pictures, refused before anything is allocated.
  if (h.width > max_side || h.height > max_side) throw EInvalidGraphic();
  const auto rgb_row = static_cast<std::uint64_t>(TBitmap::row_bytes(static_cast<std::int32_t>(h.width), pf24bit));
  if (rgb_row * static_cast<std::uint64_t>(h.height) > max_buffer_bytes) throw EInvalidGraphic();

  // The combinations of bit count and compression that a bitmap may have.
  const std::uint16_t bits = h.bits;
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  bool valid = false;
  switch (h.compression) {
    case bi_rgb: valid = indexed || bits == 24 || (h.kind != header_kind::core && (bits == 16 || bits == 32)); break;
    case bi_rle8: valid = bits == 8 && h.kind != header_kind::core; break;
    case bi_rle4: valid = bits == 4 && h.kind != header_kind::core; break;
    case bi_bitfields:
    case bi_alphabitfields: valid = (bits == 16 || bits == 32) && h.kind == header_kind::info; break;
    default: valid = false;
  }
  if (!valid) throw EInvalidGraphic();
  // Run-length encoded pictures are always stored bottom-up.
  if (h.top_down && (h.compression == bi_rle8 || h.compression == bi_rle4)) throw EInvalidGraphic();

  if (h.compression == bi_bitfields || h.compression == bi_alphabitfields) {
    if (header_size >= 52) {
      // The masks are part of the newer headers.
      cursor masks(head, file_header_bytes + 40);
      for (auto& mask : h.masks) mask = masks.u32();
    } else {
      // After an info header the masks follow it: red, green, blue and, with alpha bit
      // fields, alpha; they must be in the file.
      const std::size_t mask_count = h.compression == bi_alphabitfields ? 4 : 3;
      std::array<std::uint8_t, 16> bytes{};
      read_exactly(source, h.palette_offset, std::span(bytes).first(4 * mask_count));
      cursor masks(bytes, 0);
      for (auto& mask : h.masks) mask = masks.u32();
      h.palette_offset += 4 * mask_count;
    }
  } else if (bits == 16) {
    h.masks = {0x7C00, 0x03E0, 0x001F};  // five bits each, the top bit unused
  } else if (bits == 32) {
    h.masks = {0xFF0000, 0x00FF00, 0x0000FF};  // the top byte unused
  }

  // The pixels cannot start inside the headers; they must start inside the file.
  if (h.pixel_offset < h.palette_offset) throw EInvalidGraphic();
  if (h.pixel_offset > file_size) throw EReadError();
  return h;
}

// The palette: biClrUsed entries or, when that is zero (or absent), 2^bits; never more than
// 2^bits and never more than fit between the headers and the pixels. Indices beyond it show black.
std::vector<TRGBQuad> read_palette(byte_source& source, const header& h) {
  std::uint64_t count = std::uint64_t{1} << h.bits;
  if (h.kind != header_kind::core && h.colors_used != 0) count = std::min<std::uint64_t>(count, h.colors_used);
  count = std::min(count, (h.pixel_offset - h.palette_offset) / h.palette_entry_bytes);

  // All of it lies before the pixels, inside the file.
  std::array<std::uint8_t, 256 * 4> bytes;
  read_exactly(source, h.palette_offset, std::span(bytes).first(count * h.palette_entry_bytes));
  std::vector<TRGBQuad> palette(count);
  cursor in(bytes, 0);
  for (TRGBQuad& entry : palette) {
    entry.blue = in.u8();
    entry.green = in.u8();
    entry.red = in.u8();
    if (h.palette_entry_bytes == 4) in.skip(1);
  }
  return palette;
}

// One colour channel of a bit-field pixel, scaled from its own range to 0..255.
class channel {
 public:
  explicit channel(std::uint32_t mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_) {
    // Masks of up to eight bits, which every real picture has, go through a table.
    if (max_ != 0 && max_ < table_.size())
      for (std::uint32_t value = 0; value <= max_; ++value) table_[value] = scale(value);
  }

  std::uint8_t operator()(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel & mask_) >> shift_;
    return max_ < table_.size() ? table_[value] : scale(value);
  }

 private:
  std::uint8_t scale(std::uint32_t value) const {
    if (max_ == 0) return 0;
    return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + max_ / 2) / max_);
  }

  std::uint32_t mask_;
  int shift_;
  std::uint32_t max_;  // the largest value the channel holds (its mask shifted down)
  std::array<std::uint8_t, 256> table_{};
};

// The bytes of an uncompressed file row of `width` pixels, padded to four bytes.
std::uint64_t file_row_bytes(std::int64_t width, std::uint16_t bits) {
  return (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
}

// The bytes of uncompressed pixel data that must be in the file: every row, though the last
// row's padding may be missing.
std::uint64_t needed_row_bytes(const header& h) {
  const std::uint64_t last_row = (static_cast<std::uint64_t>(h.width) * h.bits + 7) / 8;
  return file_row_bytes(h.width, h.bits) * static_cast<std::uint64_t>(h.height - 1) + last_row;
}

// Uncompressed 8 or 24-bit rows, whose file rows are padded exactly like the bitmap's rows:
// the `needed` bytes are read with one read straight into the buffer, and the rows of a
// bottom-up file are then swapped into top-down order in place.
void read_rows_into_place(byte_source& source, const header& h, pixel_buffer& out, std::size_t stride,
                          std::uint64_t needed) {
  const auto height = static_cast<std::size_t>(h.height);
  const std::size_t pixel_bytes = static_cast<std::size_t>(h.width) * (h.bits / 8);
  read_exactly(source, h.pixel_offset, std::span(out).first(static_cast<std::size_t>(needed)));
  if (!h.top_down) {
    pixel_buffer row_buffer(pixel_bytes);
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::uint8_t* upper = out.data() + top * stride;
      std::uint8_t* lower = out.data() + bottom * stride;
      std::memcpy(row_buffer.data(), upper, pixel_bytes);
      std::memcpy(upper, lower, pixel_bytes);
      std::memcpy(lower, row_buffer.data(), pixel_bytes);
    }
  }
  // The padding as zeros, whatever the file holds there (the last file row's may be missing).
  for (std::size_t row = 0; row < height; ++row)
    std::memset(out.data() + row * stride + pixel_bytes, 0, stride - pixel_bytes);
}

// Uncompressed rows of 1, 4, 16 or 32 bits: palette indices (one byte per pixel) for 1 and 4
// bits, B, G, R for the others. The rows are read in order, as many whole rows at a time as
// fit in a buffer of read_buffer_bytes (at least one); `needed` bytes are read in all.
void decode_rows(byte_source& source, const header& h, pixel_buffer& out, std::size_t stride, std::uint64_t needed) {
  const auto width = static_cast<std::size_t>(h.width);
  const auto height = static_cast<std::size_t>(h.height);
  const auto file_stride = static_cast<std::size_t>(file_row_bytes(h.width, h.bits));
  const channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
  const bool plain32 = h.masks == std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};

  const std::size_t rows_per_read = std::max<std::size_t>(1, read_buffer_bytes / file_stride);
  pixel_buffer buffer(static_cast<std::size_t>(std::min<std::uint64_t>(rows_per_read * file_stride, needed)));
  for (std::size_t first = 0; first < height; first += rows_per_read) {
    const std::uint64_t start = std::uint64_t{first} * file_stride;
    const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(rows_per_read * file_stride, needed - start));
    read_exactly(source, h.pixel_offset + start, std::span(buffer).first(bytes));

    for (std::size_t file_row = first; file_row < std::min(height, first + rows_per_read); ++file_row) {
      const std::uint8_t* in = buffer.data() + (file_row - first) * file_stride;
      std::uint8_t* target = out.data() + (h.top_down ? file_row : height - 1 - file_row) * stride;
      std::size_t used = 3 * width;
      switch (h.bits) {
        case 1:
          for (std::size_t x = 0; x < width; ++x) target[x] = (in[x / 8] >> (7 - x % 8)) & 1;
          used = width;
          break;
        case 4:
          for (std::size_t x = 0; x < width; ++x) target[x] = (in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
          used = width;
          break;
        case 16:
          for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = in[2 * x] | in[2 * x + 1] << 8;
            target[3 * x] = blue(pixel);
            target[3 * x + 1] = green(pixel);
            target[3 * x + 2] = red(pixel);
          }
          break;
        default:  // 32
          if (plain32) {
            for (std::size_t x = 0; x < width; ++x) std::memcpy(target + 3 * x, in + 4 * x, 3);
          } else {
            for (std::size_t x = 0; x < width; ++x) {
              std::uint32_t pixel = 0;
              std::memcpy(&pixel, in + 4 * x, 4);  // little-endian, as the file stores it
              target[3 * x] = blue(pixel);
              target[3 * x + 1] = green(pixel);
              target[3 * x + 2] = red(pixel);
            }
          }
      }
      std::memset(target + used, 0, stride - used);  // the row's padding
    }
  }
}

// The run-length codes of a picture, read in order from `begin` up to `end` of the source
// through a buffer of read_buffer_bytes (or the whole stream when it is shorter). Like a
// cursor, it knows how many bytes remain and raises EReadError on a read past the end.
class code_stream {
 public:
  code_stream(byte_source& source, std::uint64_t begin, std::uint64_t end)
      : source_(source),
        position_(begin),
        end_(end),
        buffer_(static_cast<std::size_t>(std::min<std::uint64_t>(end - begin, read_buffer_bytes))) {}

  std::uint64_t remaining() const noexcept { return end_ - position_; }

  std::uint8_t u8() { return take(1)[0]; }
  // The next `count` bytes, at most 255: valid until the next call.
  std::span<const std::uint8_t> take(std::size_t count) {
    if (count > remaining()) throw EReadError();
    if (count > filled_ - next_) refill();
    const auto part = std::span<const std::uint8_t>(buffer_).subspan(next_, count);
    next_ += count;
    position_ += count;
    return part;
  }
  void skip(std::size_t count) { take(count); }

 private:
  // Keeps the bytes not yet taken, at the front, and reads as many after them as fit.
  void refill() {
    const std::size_t kept = filled_ - next_;
    std::memmove(buffer_.data(), buffer_.data() + next_, kept);
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - kept, remaining() - kept));
    read_exactly(source_, position_ + kept, std::span(buffer_).subspan(kept, wanted));
    filled_ = kept + wanted;
    next_ = 0;
  }

  byte_source& source_;
  std::uint64_t position_;  // the source offset of the next byte to take
  std::uint64_t end_;
  pixel_buffer buffer_;
  std::size_t next_ = 0;    // the next byte to take in buffer_
  std::size_t filled_ = 0;  // the bytes of buffer_ that hold data
};

// Run-length encoded palette indices (RLE8 or RLE4) into `out`, which starts all zero. Runs
// are clipped at the end of their row (they never wrap) and codes that move outside the
// picture write nothing; pixels that the codes skip keep index 0.
void decode_rle(code_stream& in, const header& h, pixel_buffer& out, std::size_t stride) {
  const std::int64_t width = h.width;
  const std::int64_t height = h.height;
  const bool four_bits = h.compression == bi_rle4;
  std::int64_t x = 0;
  std::int64_t row = 0;  // counted from the bottom, as the codes go

  while (row < height) {
    if (in.remaining() < 2) {
      // The data may end without an end-of-bitmap code once the top row is full.
      if (row == height - 1 && x >= width) return;
      throw EReadError();
    }
    std::uint8_t* line = out.data() + static_cast<std::size_t>(height - 1 - row) * stride;
    const std::uint8_t count = in.u8();
    const std::uint8_t value = in.u8();
    if (count > 0) {
      // An encoded run: `count` pixels of one index, or of two alternating ones for RLE4.
      const std::int64_t inside = std::clamp<std::int64_t>(width - x, 0, count);
      if (four_bits) {
        const std::array<std::uint8_t, 2> indices{static_cast<std::uint8_t>(value >> 4),
                                                  static_cast<std::uint8_t>(value & 0x0F)};
        for (std::int64_t i = 0; i < inside; ++i) line[x + i] = indices[static_cast<std::size_t>(i % 2)];
      } else if (inside > 0) {
        std::memset(line + x, value, static_cast<std::size_t>(inside));
      }
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++row;
        break;
      case 1:  // end of bitmap
        return;
      case 2:  // delta: move right and up
        x += in.u8();
        row += in.u8();
        break;
      default: {
        // An absolute run of `value` indices, padded to an even number of bytes. The padding
        // may be missing at the very end of the file.
        const std::size_t bytes = four_bits ? (value + 1u) / 2 : value;
        const auto run = in.take(bytes);
        const std::int64_t inside = std::clamp<std::int64_t>(width - x, 0, value);
        for (std::int64_t i = 0; i < inside; ++i) {
          const auto k = static_cast<std::size_t>(i);
          line[x + i] = four_bits ? (run[k / 2] >> (k % 2 == 0 ? 4 : 0)) & 0x0F : run[k];
        }
        x += value;
        if (bytes % 2 == 1 && in.remaining() > 0) in.skip(1);
      }
    }
  }
}

// The longest run-length stream that a picture of its size can need, in bytes. The dearest
// way to set a pixel in either encoding costs two bytes: an encoded run of one pixel, or an
// absolute run of three pixels with its padding (RLE8: 2 + 3 + 1 bytes; RLE4: 2 + 2). So an
// encoder that sets every pixel once, each as dearly as possible, and ends every row with an
// end-of-line code (two bytes) and the picture with an end-of-bitmap code (two bytes) writes
// height x (2 x width + 2) + 2 bytes; the bytes after that are never read. A stream that
// has not finished the picture by then ends there, as one cut short.
std::uint64_t max_rle_stream_bytes(const header& h) {
  return static_cast<std::uint64_t>(h.height) * (2 * static_cast<std::uint64_t>(h.width) + 2) + 2;
}

TPixelFormat indexed_format(std::uint16_t bits) { return bits == 1 ? pf1bit : bits == 4 ? pf4bit : pf8bit; }

void decode_picture(byte_source& source, TBitmap& target) {
  const header h = read_header(source);
  const bool indexed = h.bits <= 8;
  const TPixelFormat format = indexed ? indexed_format(h.bits) : pf24bit;
  const auto width = static_cast<std::int32_t>(h.width);
  const auto height = static_cast<std::int32_t>(h.height);
  const std::size_t stride = TBitmap::row_bytes(width, format);
  const auto buffer_bytes = stride * static_cast<std::size_t>(height);
  std::vector<TRGBQuad> palette = indexed ? read_palette(source, h) : std::vector<TRGBQuad>{};
  const std::uint64_t data_bytes = source.size() - h.pixel_offset;  // from the pixels to the end

  pixel_buffer pixels;
  // An indexed picture is converted to 24 bits as a rule, and the conversion works in place:
  // room for it now (address space only, untouched until then) spares mapping a second buffer.
  if (indexed) pixels.reserve(TBitmap::row_bytes(width, pf24bit) * static_cast<std::size_t>(height));
  if (h.compression == bi_rle8 || h.compression == bi_rle4) {
    const std::uint64_t stream_bytes = std::min(data_bytes, max_rle_stream_bytes(h));
    // A few bytes of codes can describe a huge picture; refuse one whose pixels are out of
    // all proportion to its data, so that a tiny file cannot claim hundreds of megabytes.
    constexpr std::uint64_t always_allowed = std::uint64_t{1} << 22;
    constexpr std::uint64_t pixels_per_byte = 1024;
    const std::uint64_t pixel_count = static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height);
    if (pixel_count > std::max<std::uint64_t>(always_allowed, pixels_per_byte * stream_bytes)) throw EInvalidGraphic();
    pixels.assign(buffer_bytes, 0);
    code_stream codes(source, h.pixel_offset, h.pixel_offset + stream_bytes);
    decode_rle(codes, h, pixels, stride);
  } else {
    // Every row must be in the file before the buffer is made.
    const std::uint64_t needed = needed_row_bytes(h);
    if (needed > data_bytes) throw EReadError();
    pixels.resize(buffer_bytes);
    if (h.bits == 8 || h.bits == 24)
      read_rows_into_place(source, h, pixels, stride, needed);
    else
      decode_rows(source, h, pixels, stride, needed);
  }
  target.Assign(width, height, format, std::move(pixels), std::move(palette));
}

}  // namespace

std::size_t memory_source::read_at(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (offset >= bytes_.size()) return 0;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), bytes_.size() - offset));
  std::memcpy(into.data(), bytes_.data() + offset, count);
  return count;
}

void decode(byte_source& source, TBitmap& target) {
  try {
    decode_picture(source, target);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

void decode(std::span<const std::uint8_t> file, TBitmap& target) {
  memory_source source(file);
  decode(source, target);
}

}  // namespace platform::bmp
