// libFuzzer entry point for the bitmap reader: any bytes as a bitmap file, read through the
// same path that TPicture::LoadFromFile takes for a file on disk (the decoder asking its
// source for the headers, the palette and the pixel data at the offsets the headers give,
// uncompressed 8 and 24-bit rows in one read), here from bytes in memory; then the conversion
// to 24 bits and a fill, as the panel program does with its picture.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/graphics_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::TBitmap bitmap;
  try {
    platform::bmp::memory_source source(std::span<const std::uint8_t>(data, size));
    platform::bmp::decode(source, bitmap);
  } catch (const platform::EInvalidGraphic&) {
    return 0;
  } catch (const platform::EReadError&) {
    return 0;
  }
  // Anything else that escapes is a fault the fuzzer reports.
  if (bitmap.Empty()) __builtin_trap();
  bitmap.SetPixelFormat(platform::pf24bit);
  bitmap.Canvas().Brush.Color = platform::clRed;
  bitmap.Canvas().FillRect({0, 0, bitmap.Width(), bitmap.Height()});
  return 0;
}
