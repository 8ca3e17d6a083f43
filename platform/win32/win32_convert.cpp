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

HICON make_icon(const icon_picture& icon, int size) {
  if (icon.width <= 0 || icon.height <= 0 || size <= 0) return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = size;
  header.bV5Height = -size;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HBITMAP colour =
      CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const icon_colour& entry = icon.at(x * icon.width / size, y * icon.height / size);
      pixels[y * size + x] = entry.transparent ? 0u
                                               : 0xFF000000u | (std::uint32_t{entry.colour.red} << 16) |
                                                     (std::uint32_t{entry.colour.green} << 8) | entry.colour.blue;
    }
  // The mask is all zeros: the alpha channel decides what shows.
  const std::vector<std::uint8_t> clear((static_cast<std::size_t>(size) + 15) / 16 * 2 *
                                        static_cast<std::size_t>(size));
  const HBITMAP mask = CreateBitmap(size, size, 1, 1, clear.data());
  ICONINFO info{TRUE, 0, 0, mask, colour};
  const HICON handle = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(colour);
  return handle;
}

}  // namespace platform::win32
