// The conversions between our types and the Win32 API's (see win32_convert.h).

#include "platform/win32/win32_convert.h"

namespace platform::win32 {

BITMAPINFOHEADER describe_bitmap(const TBitmap& bitmap) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = bitmap.Width();
  header.biHeight = -bitmap.Height();  // negative: the rows run top-down
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  return header;
}

}  // namespace platform::win32
