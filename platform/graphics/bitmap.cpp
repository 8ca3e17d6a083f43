// The bitmap's pixels and their conversion from palette indices to 24 bits: SSE4.1 shuffles on
// x86-64 processors that have them, one pixel at a time everywhere else and whenever the tests
// ask for the plain twins.

#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/exception.h"
#include "platform/core/fast_paths.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

bool is_indexed(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

// One row of `width` palette indices to B, G, R, one pixel at a time: the plain conversion,
// which every build has and the tuned one below hands its last pixels to.
void convert_row_plain(const std::uint8_t* in, std::uint8_t* out, std::size_t width,
                       const std::array<TRGBQuad, 256>& colours) {
  for (; width > 0; --width, ++in, out += 3) {
    const TRGBQuad& colour = colours[*in];
    out[0] = colour.blue;
    out[1] = colour.green;
    out[2] = colour.red;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define PLATFORM_CONVERT_SSE41 1
// The same with SSE4.1, where the processor has it: four colours gathered into one register
// straight from a table of 32-bit entries (B | G << 8 | R << 16) and packed to their 12 bytes
// with one shuffle. The eight indices come in one 64-bit load and are taken apart two bytes at
// a time, through the low byte and the second byte of a register. Each store writes 16 bytes,
// of which the next store overwrites the last four, so the loop stops while those still lie in
// the row.
__attribute__((target("sse4.1"))) void convert_row_sse41(const std::uint8_t* in, std::uint8_t* out, std::size_t width,
                                                         const std::array<std::uint32_t, 256>& lookup,
                                                         const std::array<TRGBQuad, 256>& colours) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const auto* p = reinterpret_cast<const int*>(lookup.data());
  std::size_t x = 0;
  for (; x + 10 <= width; x += 8, in += 8, out += 24) {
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
  convert_row_plain(in, out, width - x, colours);
}

bool has_sse41() {
  static const bool supported = __builtin_cpu_supports("sse4.1");
  return supported;
}
#endif

}  // namespace

TBitmap::TBitmap() : canvas_(*this) {}

void TBitmap::changed() {
  if (OnChange) OnChange();
}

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
  changed();
}

void TBitmap::Assign(std::int32_t width, std::int32_t height, TPixelFormat format, pixel_buffer pixels,
                     std::vector<TRGBQuad> palette) {
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = row_bytes(width, format);
  pixels_ = std::move(pixels);
  palette_ = std::move(palette);
  changed();
}

void TBitmap::Clear() {
  width_ = height_ = 0;
  format_ = pf24bit;
  stride_ = 0;
  pixels_ = {};
  palette_ = {};
  changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  if (format != pf24bit || !is_indexed(format_)) throw Exception("Invalid pixel format");

  // Each palette index becomes its colour; indices beyond the palette show black.
  std::array<TRGBQuad, 256> colours{};
  std::copy_n(palette_.begin(), std::min(palette_.size(), colours.size()), colours.begin());
#if defined(PLATFORM_CONVERT_SSE41)
  const bool use_sse41 = fast_paths::enabled() && has_sse41();
  std::array<std::uint32_t, 256> lookup;
  for (std::size_t i = 0; i < lookup.size(); ++i)
    lookup[i] = colours[i].blue | std::uint32_t{colours[i].green} << 8 | std::uint32_t{colours[i].red} << 16;
#endif

  const std::size_t stride = row_bytes(width_, pf24bit);
  const auto width = static_cast<std::size_t>(width_);
  pixel_buffer converted(stride * static_cast<std::size_t>(height_));
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* source = ScanLine(y);
    std::uint8_t* target = converted.data() + static_cast<std::size_t>(y) * stride;
#if defined(PLATFORM_CONVERT_SSE41)
    if (use_sse41) {
      convert_row_sse41(source, target, width, lookup, colours);
    } else {
      convert_row_plain(source, target, width, colours);
    }
#else
    convert_row_plain(source, target, width, colours);
#endif
    std::memset(target + 3 * width, 0, stride - 3 * width);  // the row's padding
  }
  format_ = pf24bit;
  stride_ = stride;
  pixels_ = std::move(converted);
  palette_.clear();
  changed();
}

rgb TBitmap::Pixel(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* row = ScanLine(y);
  if (format_ == pf24bit) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  const std::uint8_t index = row[x];
  if (index >= palette_.size()) return {};
  return {palette_[index].red, palette_[index].green, palette_[index].blue};
}

}  // namespace platform
