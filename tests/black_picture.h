#pragma once
// A black 24-bit picture of any size, for the tests and benchmarks that paint on one without
// loading a file.

#include <cstddef>
#include <cstdint>

#include "platform/graphics/bitmap.h"

namespace test_pictures {

// Makes `bitmap` a `width` x `height` picture in pf24bit with every pixel black.
inline void make_black_picture(platform::TBitmap& bitmap, std::int32_t width, std::int32_t height) {
  const std::size_t bytes = platform::TBitmap::row_bytes(width, platform::pf24bit) * static_cast<std::size_t>(height);
  bitmap.Assign(width, height, platform::pf24bit, platform::pixel_buffer(bytes, 0), {});
}

}  // namespace test_pictures
