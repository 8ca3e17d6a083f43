#pragma once
// Where a form's window goes when it is created, as plain arithmetic on plain numbers: the
// designed size scaled for the screen's dpi, then the whole window brought onto the part of
// the screen that windows may take. The backends hand in the facts of their screens (the dpi,
// the work area of the screen that holds the designed place) and apply the outer bounds that
// come out, so that every platform places a window alike.

#include <cstdint>

#include "platform/core/rect.h"

namespace platform {

// The designed outer rectangle (left, top inside; right, bottom not), drawn for a screen of
// `designed_dpi` pixels per inch, on a screen of `dpi`: the same place, the size scaled by
// dpi / designed_dpi with the fraction dropped. The frame, title bar and scroll bars grow
// with the scale; so the window grows too, and its client area keeps its room.
rect scaled_in_place(const rect& designed, std::int32_t designed_dpi, std::int32_t dpi);

// `outer` brought onto `work_area` (the screen less the taskbar, docks and panels): a window
// that fits stays exactly where it is; one that reaches past an edge moves until it lies
// inside, and only one larger than the work area then shrinks to it. An empty work area (a
// screen that cannot be told) leaves the window as it is.
rect fitted_to_work_area(const rect& outer, const rect& work_area);

}  // namespace platform
