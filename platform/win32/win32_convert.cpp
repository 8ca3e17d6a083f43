// The conversions between our types and the Win32 API's (see win32_convert.h).

#include "platform/win32/win32_convert.h"

#include <algorithm>

namespace platform::win32 {

void describe_bitmap(const TBitmap& bitmap, dib_header& dib) {
  dib = {};
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = bitmap.Width();
  dib.header.biHeight = -bitmap.Height();  // negative: the rows run top-down
  dib.header.biPlanes = 1;
  dib.header.biCompression = BI_RGB;
  if (bitmap.PixelFormat() == pf24bit) {
    dib.header.biBitCount = 24;
    return;
  }
  dib.header.biBitCount = 8;
  const auto palette = bitmap.Palette();
  const std::size_t count = std::min<std::size_t>(palette.size(), 256);
  for (std::size_t i = 0; i < count; ++i) dib.colours[i] = {palette[i].blue, palette[i].green, palette[i].red, 0};
  dib.header.biClrUsed = 256;  // unused entries stay black
}

}  // namespace platform::win32
