// The conversions between our types and the Win32 API's (see win32_convert.h).

#include "platform/win32/win32_convert.h"

namespace platform::win32 {

namespace {

BITMAPINFOHEADER top_down_header(std::int32_t width, std::int32_t rows, WORD bits_per_pixel) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = -rows;  // negative: the rows run top-down
  header.biPlanes = 1;
  header.biBitCount = bits_per_pixel;
  header.biCompression = BI_RGB;
  return header;
}

}  // namespace

BITMAPINFOHEADER describe_bitmap(const TBitmap& bitmap) { return top_down_header(bitmap.Width(), bitmap.Height(), 24); }

// At 32 bits each pixel is the bytes B, G, R and one unused: 0xFFRRGGBB read as a word.
BITMAPINFOHEADER describe_rgb32_band(std::int32_t width, std::int32_t rows) { return top_down_header(width, rows, 32); }

}  // namespace platform::win32
