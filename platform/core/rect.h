#pragma once
// A rectangle in picture pixels: origin at the top-left corner, y downwards. Which edges
// belong to it depends on the use: a fill covers left <= x < right and top <= y < bottom
// (see TCanvas::FillRect); a hit test may count all four edges (say so where it does).

#include <cstdint>

namespace platform {

struct rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  friend bool operator==(const rect&, const rect&) = default;
};

}  // namespace platform
