// Where a form's window goes: the placement policy as a table of the facts each platform's
// backend hands in (Windows: the dpi and the monitor's work area in screen pixels; Qt: 96 dpi
// and the screen's available geometry in its own scaled pixels), then the form on the
// headless backend, which asks for the work area of its designed place and, after a move to a
// screen of another dpi, keeps the bounds the window system gave it.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/forms/forms.h"
#include "platform/forms/window_placement.h"
#include "platform/headless/headless.h"

namespace {

namespace headless = platform::headless;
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
    {"windows taskbar at the top: moves down onto the work area", {192, 10, 920, 535}, 96, {0, 48, 1920, 1080},
     {192, 48, 920, 573}},
    {"windows taskbar at the left: moves right", {0, 158, 728, 683}, 96, {64, 0, 1920, 1080}, {64, 158, 792, 683}},
    {"windows monitor left of the main one", {-200, 158, 528, 683}, 96, {-1280, 0, 0, 984},
     {-728, 158, 0, 683}},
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

class FormPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    backend().reset();
  }
  void TearDown() override { platform::Application->FreeForms(); }
  static headless::Application& backend() { return headless::application(); }
};

class TPlacedForm : public platform::TForm {
 public:
  explicit TPlacedForm(const platform::form_description& description) : TForm(description) {
    publish("Image1", Image1);
  }
  platform::TImage* Image1 = nullptr;
};

constexpr platform::image_description natural_size_image[] = {{.Name = "Image1", .Width = 1100, .Height = 900}};
constexpr platform::form_description panel_like = {
    .Left = 192, .Top = 158, .Width = 728, .Height = 525, .Images = natural_size_image};

TEST_F(FormPlacement, TheFormAsksForTheWorkAreaOfItsScaledPlaceAndLiesInsideIt) {
  backend().dpi = 168;
  TPlacedForm form(panel_like);
  form.Create();
  ASSERT_EQ(backend().work_area_asked_for.size(), 1u);
  EXPECT_EQ(backend().work_area_asked_for[0], (rect{192, 158, 192 + 1274, 158 + 918}));
  EXPECT_EQ(headless::window_of(form).outer, (rect{192, 122, 192 + 1274, 1040}));
  // The images keep their picture pixels whatever the scale.
  EXPECT_EQ(headless::view_of(*form.Image1).bounds, (rect{0, 0, 1100, 900}));
}

TEST_F(FormPlacement, AMoveToAScreenOfAnotherDpiKeepsTheBoundsTheWindowSystemGave) {
  TPlacedForm form(panel_like);
  form.Create();
  headless::Window& window = headless::window_of(form);
  window.content = {};
  // Windows suggests the rectangle for 144 dpi; the core does not place the window again,
  // and tells it again what its bars depend on.
  const rect suggested = {300, 200, 300 + 1092, 200 + 787};
  window.move_to_screen(144, suggested);
  EXPECT_EQ(window.outer, suggested);
  EXPECT_EQ(window.content, (headless::Window::size{1100, 900}));
  EXPECT_EQ(headless::view_of(*form.Image1).bounds, (rect{0, 0, 1100, 900}));
  EXPECT_EQ(backend().work_area_asked_for.size(), 1u);
}

}  // namespace
