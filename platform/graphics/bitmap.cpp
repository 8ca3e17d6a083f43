#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/core/exception.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// The conversion writes the bytes B, G, R of several pixels with stores of 64-bit values.
static_assert(std::endian::native == std::endian::little);

bool is_indexed(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

// Kept as plain scalar code: GCC's loop vectoriser turns the table lookups into emulated
// gathers, which doubles the time of this loop.
#if defined(__GNUC__) && !defined(__clang__)
#define PLATFORM_NO_VECTORIZE __attribute__((optimize("no-tree-vectorize")))
#else
#define PLATFORM_NO_VECTORIZE
#endif

// One row of `width` palette indices to B, G, R through `lookup`.
PLATFORM_NO_VECTORIZE void convert_row(const std::uint8_t* in, std::uint8_t* out, std::size_t width,
                                       const std::array<std::uint64_t, 256>& lookup) {
  // Eight pixels at a time as three 64-bit stores of 24 bytes; the memory traffic, not
  // the lookups, is what this costs. The stores are separate: staging the words in an
  // array lets the compiler copy it with a 16-byte load that cannot be forwarded from the
  // 8-byte stores before it.
  for (std::size_t blocks = width / 8; blocks > 0; --blocks, in += 8, out += 24) {
    const std::uint64_t* p = lookup.data();
    const std::uint64_t p0 = p[in[0]], p1 = p[in[1]], p2 = p[in[2]], p3 = p[in[3]];
    const std::uint64_t p4 = p[in[4]], p5 = p[in[5]], p6 = p[in[6]], p7 = p[in[7]];
    const std::uint64_t word0 = p0 | p1 << 24 | p2 << 48;
    const std::uint64_t word1 = p2 >> 16 | p3 << 8 | p4 << 32 | p5 << 56;
    const std::uint64_t word2 = p5 >> 8 | p6 << 16 | p7 << 40;
    std::memcpy(out, &word0, 8);
    std::memcpy(out + 8, &word1, 8);
    std::memcpy(out + 16, &word2, 8);
  }
  for (std::size_t rest = width % 8; rest > 0; --rest, ++in, out += 3) {
    const std::uint64_t colour = lookup[*in];
    out[0] = static_cast<std::uint8_t>(colour);
    out[1] = static_cast<std::uint8_t>(colour >> 8);
    out[2] = static_cast<std::uint8_t>(colour >> 16);
  }
}

#if defined(__x86_64__)
// How far ahead of the stores the conversion asks for the target's cache lines. The target is
// usually in no cache, and fetching its lines in advance hides most of that wait; 4 KiB ahead
// was the best distance measured.
constexpr std::size_t prefetch_distance = 4096;

// The same with SSE4.1, where the processor has it: four colours gathered into one register
// straight from a table of 32-bit entries and packed to their 12 bytes with one shuffle. The
// eight indices come in one 64-bit load and are taken apart two bytes at a time, through the
// low byte and the second byte of a register. Each store writes 16 bytes, of which the next
// store overwrites the last four, so the loop stops while those still lie in the row.
__attribute__((target("sse4.1"))) void convert_row_sse41(const std::uint8_t* in, std::uint8_t* out, std::size_t width,
                                                         const std::array<std::uint32_t, 256>& lookup32,
                                                         const std::array<std::uint64_t, 256>& lookup) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const auto* p = reinterpret_cast<const int*>(lookup32.data());
  std::size_t x = 0;
  for (; x + 10 <= width; x += 8, in += 8, out += 24) {
    // A prefetch never faults, so it may point past the end of the buffer.
    __builtin_prefetch(out + prefetch_distance, 1);
    std::uint64_t first;  // its two low bytes: indices 0 and 1; after the shift, 2 and 3
    std::memcpy(&first, in, 8);
    std::uint64_t second = first >> 32;  // likewise indices 4 and 5, then 6 and 7
    // The empty statements keep the compiler from folding the shifts by 16 into wider ones
    // from the original value, which would cost an extra copy and shift for every index.
    asm("" : "+r"(second));
    __m128i low = _mm_cvtsi32_si128(p[first & 0xFF]);
    __m128i high = _mm_cvtsi32_si128(p[second & 0xFF]);
    low = _mm_insert_epi32(low, p[first >> 8 & 0xFF], 1);
    high = _mm_insert_epi32(high, p[second >> 8 & 0xFF], 1);
    first >>= 16;
    second >>= 16;
    asm("" : "+r"(first), "+r"(second));
    low = _mm_insert_epi32(low, p[first & 0xFF], 2);
    high = _mm_insert_epi32(high, p[second & 0xFF], 2);
    low = _mm_insert_epi32(low, p[first >> 8 & 0xFF], 3);
    high = _mm_insert_epi32(high, p[second >> 8 & 0xFF], 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(low, pack));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_shuffle_epi8(high, pack));
  }
  convert_row(in, out, width - x, lookup);
}

// A prefetch into a page that is not mapped yet is dropped, but only after a page walk that
// fails; in a virtual machine that made the first conversion into fresh memory eight times
// slower. So the target's pages are mapped ahead of the prefetches, by writing a zero into
// each (the conversion overwrites it later). `mapped` is where the mapping so far ends, and
// every page below `end` ends up written to; the new end is returned.
std::size_t map_pages(std::uint8_t* target, std::size_t mapped, std::size_t end) {
  constexpr std::size_t page_bytes = 4096;
  for (; mapped < end; mapped += page_bytes) *static_cast<volatile std::uint8_t*>(target + mapped) = 0;
  return mapped;
}

bool has_sse41() {
  static const bool supported = __builtin_cpu_supports("sse4.1");
  return supported;
}
#endif

}  // namespace

TBitmap::TBitmap() : canvas_(*this) {}

std::size_t TBitmap::row_bytes(std::int32_t width, TPixelFormat format) {
  const std::size_t bytes_per_pixel = format == pf24bit ? 3 : 1;
  return (static_cast<std::size_t>(width) * bytes_per_pixel + 3) & ~std::size_t{3};
}

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  format_ = pf24bit;
  stride_ = row_bytes(width_, format_);
  pixels_.assign(stride_ * static_cast<std::size_t>(height_), 0);
  palette_.clear();
}

void TBitmap::Assign(std::int32_t width, std::int32_t height, TPixelFormat format, pixel_buffer pixels,
                     std::vector<TRGBQuad> palette) {
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = row_bytes(width, format);
  pixels_ = std::move(pixels);
  palette_ = std::move(palette);
}

void TBitmap::Clear() {
  width_ = height_ = 0;
  format_ = pf24bit;
  stride_ = 0;
  pixels_ = {};
  palette_ = {};
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  if (format != pf24bit || !is_indexed(format_)) throw Exception("Invalid pixel format");

  // Each palette index becomes its colour; indices beyond the palette show black. The table
  // holds each colour as the value B | G << 8 | R << 16.
  std::array<std::uint64_t, 256> lookup{};
  for (std::size_t i = 0; i < palette_.size() && i < lookup.size(); ++i)
    lookup[i] = palette_[i].blue | std::uint64_t{palette_[i].green} << 8 | std::uint64_t{palette_[i].red} << 16;

  std::array<std::uint32_t, 256> lookup32;
  for (std::size_t i = 0; i < lookup.size(); ++i) lookup32[i] = static_cast<std::uint32_t>(lookup[i]);

  const std::size_t stride = row_bytes(width_, pf24bit);
  const auto width = static_cast<std::size_t>(width_);
  pixel_buffer converted(stride * static_cast<std::size_t>(height_));
  [[maybe_unused]] std::size_t mapped = 0;
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* source = ScanLine(y);
    std::uint8_t* target = converted.data() + static_cast<std::size_t>(y) * stride;
#if defined(__x86_64__)
    if (has_sse41()) {
      const std::size_t row_end = (static_cast<std::size_t>(y) + 1) * stride;
      mapped = map_pages(converted.data(), mapped, std::min(converted.size(), row_end + 2 * prefetch_distance));
      convert_row_sse41(source, target, width, lookup32, lookup);
    } else {
      convert_row(source, target, width, lookup);
    }
#else
    convert_row(source, target, width, lookup);
#endif
    std::memset(target + 3 * width, 0, stride - 3 * width);  // the row's padding
  }
  format_ = pf24bit;
  stride_ = stride;
  pixels_ = std::move(converted);
  palette_.clear();
}

rgb TBitmap::Pixel(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* row = ScanLine(y);
  if (format_ == pf24bit) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  const std::uint8_t index = row[x];
  if (index >= palette_.size()) return {};
  return {palette_[index].red, palette_[index].green, palette_[index].blue};
}

}  // namespace platform
