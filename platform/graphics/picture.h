#pragma once
// A picture that can be loaded from a Windows bitmap file. It holds a TBitmap, which keeps the
// picture's own pixel format until it is converted.

#include <string>

#include "platform/graphics/bitmap.h"

namespace platform {

class TPicture {
 public:
  // Reads the bitmap file `file_name` (opened read-only, closed once it is read): only the
  // bytes that its headers say the picture uses. Raises EFOpenError, EInvalidGraphic or
  // EReadError (graphics_errors.h), or EOutOfMemory when the memory for the picture cannot be
  // had; the picture is then empty.
  void LoadFromFile(const std::string& file_name);

  TBitmap& Bitmap() noexcept { return bitmap_; }
  const TBitmap& Bitmap() const noexcept { return bitmap_; }
  std::int32_t Width() const noexcept { return bitmap_.Width(); }
  std::int32_t Height() const noexcept { return bitmap_.Height(); }

 private:
  TBitmap bitmap_;
};

}  // namespace platform
