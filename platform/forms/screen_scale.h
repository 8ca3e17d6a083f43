#pragma once
// The arithmetic that the form's placement (window_placement) and its scrolling
// (scroll_layout) share: a length designed for one screen's pixels per inch on a screen of
// another, and the way back from 64-bit sums to the 32-bit numbers that windows take. Both
// scale by the same rule, so that the line step grows exactly as the form does.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

// `value` brought within the range of a 32-bit signed integer.
inline std::int32_t clamped_to_int32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// A length designed at `designed_dpi` pixels per inch on a screen with `dpi`, the fraction
// dropped; unscaled when either is unknown (not positive).
inline std::int64_t scaled_for_dpi(std::int64_t designed, std::int32_t designed_dpi, std::int32_t dpi) {
  if (designed_dpi <= 0 || dpi <= 0) return designed;
  return designed * dpi / designed_dpi;
}

}  // namespace platform
