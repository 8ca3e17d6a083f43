// The placement of a form's window (see window_placement.h).

#include "platform/forms/window_placement.h"

#include "platform/forms/screen_scale.h"

namespace platform {

namespace {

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
  const std::int64_t width = scaled_for_dpi(std::int64_t{designed.right} - designed.left, designed_dpi, dpi);
  const std::int64_t height = scaled_for_dpi(std::int64_t{designed.bottom} - designed.top, designed_dpi, dpi);
  return {designed.left, designed.top, clamped_to_int32(designed.left + width),
          clamped_to_int32(designed.top + height)};
}

rect fitted_to_work_area(const rect& outer, const rect& work_area) {
  if (work_area.right <= work_area.left || work_area.bottom <= work_area.top) return outer;
  std::int64_t left = outer.left, top = outer.top;
  std::int64_t width = std::int64_t{outer.right} - outer.left, height = std::int64_t{outer.bottom} - outer.top;
  fit_axis(left, width, work_area.left, work_area.right);
  fit_axis(top, height, work_area.top, work_area.bottom);
  return {clamped_to_int32(left), clamped_to_int32(top), clamped_to_int32(left + width),
          clamped_to_int32(top + height)};
}

}  // namespace platform
