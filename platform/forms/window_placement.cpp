// The placement of a form's window (see window_placement.h).

#include "platform/forms/window_placement.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

std::int32_t within_32_bits(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// A length designed at `designed_dpi` on a screen with `dpi`, the fraction dropped.
std::int64_t scaled(std::int64_t designed, std::int32_t designed_dpi, std::int32_t dpi) {
  if (designed_dpi <= 0 || dpi <= 0) return designed;
  return designed * dpi / designed_dpi;
}

// One axis of fitted_to_work_area: the start and length of the window along it.
void fit_axis(std::int64_t& start, std::int64_t& length, std::int64_t room_start, std::int64_t room_end) {
  // Moved first, back from the far edge and then off the near one; what still reaches past
  // the far edge is larger than the room, and is cut to it.
  if (start + length > room_end) start = room_end - length;
  if (start < room_start) start = room_start;
  if (start + length > room_end) length = room_end - start;
}

}  // namespace

rect scaled_in_place(const rect& designed, std::int32_t designed_dpi, std::int32_t dpi) {
  const std::int64_t width = scaled(std::int64_t{designed.right} - designed.left, designed_dpi, dpi);
  const std::int64_t height = scaled(std::int64_t{designed.bottom} - designed.top, designed_dpi, dpi);
  return {designed.left, designed.top, within_32_bits(designed.left + width), within_32_bits(designed.top + height)};
}

rect fitted_to_work_area(const rect& outer, const rect& work_area) {
  if (work_area.right <= work_area.left || work_area.bottom <= work_area.top) return outer;
  std::int64_t left = outer.left, top = outer.top;
  std::int64_t width = std::int64_t{outer.right} - outer.left, height = std::int64_t{outer.bottom} - outer.top;
  fit_axis(left, width, work_area.left, work_area.right);
  fit_axis(top, height, work_area.top, work_area.bottom);
  return {within_32_bits(left), within_32_bits(top), within_32_bits(left + width), within_32_bits(top + height)};
}

}  // namespace platform
