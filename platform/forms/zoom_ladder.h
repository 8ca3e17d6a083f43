#pragma once
// The zoom levels of a form's view, in per cent of the natural size: the steps that Ctrl with
// the wheel, Ctrl+Plus and Ctrl+Minus go through, as image viewers and browsers offer them.
// Every whole factor up to the largest is a level of its own, so that a picture can be shown
// with each of its pixels as a solid square of screen pixels.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::array<std::int32_t, 18> zoom_levels = {50,  67,  75,  80,  90,  100, 110, 125, 150,
                                                             175, 200, 250, 300, 400, 500, 600, 700, 800};
inline constexpr std::int32_t natural_zoom = 100;

static_assert(std::is_sorted(zoom_levels.begin(), zoom_levels.end()));
static_assert(std::find(zoom_levels.begin(), zoom_levels.end(), natural_zoom) != zoom_levels.end());
static_assert(zoom_levels.front() == 50 && zoom_levels.back() >= 400);

// The place of the natural size in the ladder.
inline constexpr std::size_t natural_zoom_index =
    static_cast<std::size_t>(std::find(zoom_levels.begin(), zoom_levels.end(), natural_zoom) - zoom_levels.begin());

// The level `steps` up (or, negative, down) the ladder from `index`, held at its ends.
constexpr std::size_t zoom_step(std::size_t index, std::int64_t steps) {
  const std::int64_t last = static_cast<std::int64_t>(zoom_levels.size()) - 1;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(index) + steps, 0, last));
}

}  // namespace platform
