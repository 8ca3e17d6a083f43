// Where a form's window goes: the placement policy as a table of the facts each platform's
// backend hands in (Windows: the dpi and the monitor's work area in screen pixels; Qt: 96 dpi
// and the screen's available geometry in its own scaled pixels). test_forms_core checks that
// a form is placed by it.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/forms/window_placement.h"

namespace {

using platform::rect;

constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// The panel's window as designed: 728 x 525 at 192,158 for 96 dpi.
constexpr rect panel_design = {192, 158, 192 + 728, 158 + 525};

struct placement_case {
  const char* name;
  rect designed;
  std::int32_t dpi;
  rect work_area;
  rect placed;
};

const placement_case placement_cases[] = {
    // Windows: the size scaled by the dpi, then moved and only then shrunk onto the work area
    // (1920 x 1080 less a taskbar of 40 at the bottom).
    {"windows 100 % fits", panel_design, 96, {0, 0, 1920, 1040}, {192, 158, 920, 683}},
    {"windows 150 % fits", panel_design, 144, {0, 0, 1920, 1040}, {192, 158, 1284, 945}},
    {"windows 175 % moves up above the taskbar", panel_design, 168, {0, 0, 1920, 1040}, {192, 122, 1466, 1040}},
    {"windows 200 % moves up and then shrinks", panel_design, 192, {0, 0, 1920, 1040}, {192, 0, 1648, 1040}},
    {"windows 200 % without a taskbar moves up", panel_design, 192, {0, 0, 1920, 1080}, {192, 30, 1648, 1080}},
    {"windows taskbar at the top: moves down onto the work area",
     {192, 10, 920, 535},
     96,
     {0, 48, 1920, 1080},
     {192, 48, 920, 573}},
    {"windows taskbar at the left: moves right", {0, 158, 728, 683}, 96, {64, 0, 1920, 1080}, {64, 158, 792, 683}},
    {"windows monitor left of the main one", {-200, 158, 528, 683}, 96, {-1280, 0, 0, 984}, {-728, 158, 0, 683}},
    // Qt: 96 dpi always, on the screen's available geometry in scaled pixels (a 1920 x 1080
    // screen at scale 2 is 960 x 540).
    {"qt 1920x1080 at scale 1 fits", panel_design, 96, {0, 0, 1920, 1080}, {192, 158, 920, 683}},
    {"qt 1920x1080 at scale 2 moves up", panel_design, 96, {0, 0, 960, 540}, {192, 15, 920, 540}},
    {"qt 1280x720 at scale 2 moves and shrinks", panel_design, 96, {0, 0, 640, 360}, {0, 0, 640, 360}},
    {"qt 800x600 moves up and left", panel_design, 96, {0, 0, 800, 600}, {72, 75, 800, 600}},
    {"qt 640x480 shrinks to the screen", panel_design, 96, {0, 0, 640, 480}, {0, 0, 640, 480}},
    {"qt a panel at the top", panel_design, 96, {0, 27, 800, 600}, {72, 75, 800, 600}},
    // Either: a screen that cannot be told leaves the window as designed and scaled; a size
    // beyond 32 bits once scaled is cut to the work area.
    {"no work area", panel_design, 144, {}, {192, 158, 1284, 945}},
    {"a size beyond 32 bits", {0, 0, int_max, int_max}, 192, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
};

TEST(WindowPlacement, TheDesignedPlaceIsScaledThenMovedOntoTheWorkAreaAndOnlyThenShrunk) {
  for (const placement_case& c : placement_cases) {
    SCOPED_TRACE(c.name);
    const rect scaled = platform::scaled_in_place(c.designed, 96, c.dpi);
    EXPECT_EQ(platform::fitted_to_work_area(scaled, c.work_area), c.placed);
  }
}

}  // namespace
