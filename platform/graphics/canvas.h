#pragma once
// Painting on a bitmap: set the brush colour, fill rectangles. Whoever shows the bitmap can
// listen to the canvas to learn which rectangle changed.

#include <functional>

#include "platform/core/color.h"
#include "platform/core/rect.h"

namespace platform {

class TBitmap;

struct TBrush {
  TColor Color = clWhite;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush Brush;
  // Told the part of the picture that a fill changed (already clipped, never empty).
  std::function<void(const rect&)> OnChange;

  // Fills left <= x < right, top <= y < bottom with the brush colour, clipped to the
  // picture: pixels outside it are never touched, whatever the rectangle says. Only a 24-bit
  // picture is filled: on one that is still indexed the fill changes nothing and reports
  // nothing (convert it with SetPixelFormat(pf24bit) first).
  void FillRect(const rect& area);

 private:
  TBitmap& bitmap_;
};

}  // namespace platform
