// The scrolling policy of the forms core on the headless backend, which decides nothing and
// shows what the core tells it, as every backend does: which bars a content needs at the
// thresholds, where a bar goes after a resize, the line step at each scale, what a turn of the
// wheel does under each setting and each platform's keys, fractions of a notch included, and
// what the keys do. Also the glide's arithmetic at the ends of a position's range.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/scroll_glide.h"
#include "platform/forms/scroll_layout.h"
#include "platform/headless/headless.h"

namespace {

using platform::TShiftState;
using platform::wheel_kind;
using platform::wheel_platform;
using platform::backend::bar_gesture;
using platform::backend::key;
using platform::backend::scroll_bar;
namespace headless = platform::headless;

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

// A form with one image, whose size is the scrolled content's; no bar glides, so every step
// shows at once.
class TScrollForm : public platform::TForm {
 public:
  TScrollForm() : TForm(description) { publish("Image1", Image1); }
  platform::TImage* Image1 = nullptr;

 private:
  static constexpr platform::image_description images[] = {{.Name = "Image1", .Width = 0, .Height = 0}};
  static constexpr platform::form_description description = {.Width = 320, .Height = 240, .Images = images};
};

// The client area and the bars' thickness of every case but where a case says otherwise: the
// horizontal bar 15 pixels high, the vertical one 17 wide, so that a swap shows.
constexpr std::int32_t client_width = 300;
constexpr std::int32_t client_height = 200;
constexpr std::int32_t horizontal_bar = 15;
constexpr std::int32_t vertical_bar = 17;

class Scrolling : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    headless::application().reset();
  }
  void TearDown() override {
    form_.reset();
    platform::Application->FreeForms();
  }
  // A new form with a content of `width` x `height` in the client area above.
  headless::Window& make_form(std::int32_t width, std::int32_t height, double device_pixel_ratio = 1.0) {
    form_ = std::make_unique<TScrollForm>();
    form_->Create();
    headless::Window& window = headless::window_of(*form_);
    window.set_bar_thickness(horizontal_bar, vertical_bar);
    window.resize_client(client_width, client_height);
    window.set_device_pixel_ratio(device_pixel_ratio);
    form_->Image1->SetWidth(width);
    form_->Image1->SetHeight(height);
    return window;
  }
  void resize_content(std::int32_t width, std::int32_t height) {
    form_->Image1->SetWidth(width);
    form_->Image1->SetHeight(height);
  }

  std::unique_ptr<TScrollForm> form_;
};

std::string size_name(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// A bar appears once the content is larger than the room beside the other bar: one pixel more
// at each threshold, and the room one bar takes brings the other.
TEST_F(Scrolling, BarsComeAndGoAtTheThresholds) {
  struct bars_case {
    std::int32_t width, height;  // the content
    bool horizontal, vertical;   // the bars it needs
  };
  // clang-format off
  const bars_case cases[] = {
      {0, 0, false, false},
      {300, 200, false, false},  // exactly the client area
      {301, 185, true, false},   // one column more; the horizontal bar leaves the 185 rows
      {301, 186, true, true},    // one row more than the horizontal bar leaves
      {301, 200, true, true},
      {283, 201, false, true},  // one row more; the vertical bar leaves the 283 columns
      {284, 201, true, true},   // one column more than the vertical bar leaves
      {300, 201, true, true},
      {1562, 1037, true, true},
  };
  // clang-format on
  for (const bars_case& c : cases) {
    SCOPED_TRACE(size_name(c.width, c.height));
    const headless::Window& window = make_form(c.width, c.height);
    EXPECT_EQ(window.bar(scroll_bar::horizontal).extent, c.width);
    EXPECT_EQ(window.bar(scroll_bar::vertical).extent, c.height);
    EXPECT_EQ(window.bar(scroll_bar::horizontal).shown, c.horizontal);
    EXPECT_EQ(window.bar(scroll_bar::vertical).shown, c.vertical);
    // The page is what the other bar leaves; the range is the content beyond the page.
    const std::int32_t page_width = client_width - (c.vertical ? vertical_bar : 0);
    const std::int32_t page_height = client_height - (c.horizontal ? horizontal_bar : 0);
    EXPECT_EQ(window.bar(scroll_bar::horizontal).page, page_width);
    EXPECT_EQ(window.bar(scroll_bar::vertical).page, page_height);
    EXPECT_EQ(window.range(scroll_bar::horizontal), c.horizontal ? c.width - page_width : 0);
    EXPECT_EQ(window.range(scroll_bar::vertical), c.vertical ? c.height - page_height : 0);
    // The image is drawn over the page, no further.
    const platform::rect& visible = headless::view_of(*form_->Image1).placement.visible;
    EXPECT_EQ(visible.right - visible.left, c.width == 0 || c.height == 0 ? 0 : std::min(c.width, page_width));
  }
}

// The plain function at sizes no window has: no difference overflows, and a client area or a
// bar of negative size counts as none.
TEST_F(Scrolling, TheLayoutHoldsAtTheEndsOfThe32BitRange) {
  const auto huge = platform::lay_out_scroll_bars({int32_max, int32_max}, {-5, 10}, {int32_max, int32_max});
  EXPECT_EQ(huge.needed, (std::array<bool, 2>{true, true}));
  EXPECT_EQ(huge.page, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(huge.range, (std::array<std::int32_t, 2>{int32_max, int32_max}));
  const auto none = platform::lay_out_scroll_bars({5, 5}, {int32_max, int32_max}, {-3, -3});
  EXPECT_EQ(none.needed, (std::array<bool, 2>{false, false}));
  EXPECT_EQ(none.range, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(platform::clamp_scroll_position(std::numeric_limits<std::int64_t>::min(), 10), 0);
  EXPECT_EQ(platform::clamp_scroll_position(std::numeric_limits<std::int64_t>::max(), 10), 10);
  EXPECT_EQ(platform::clamp_scroll_position(7, -1), 0);
}

// A larger client area or a smaller content leaves a bar beyond its new end: it moves back,
// and the core puts the content there.
TEST_F(Scrolling, ABarComesBackWithinItsRangeAfterAResize) {
  headless::Window& window = make_form(1000, 800);
  window.request(scroll_bar::horizontal, {bar_gesture::to_end});
  window.request(scroll_bar::vertical, {bar_gesture::to_end});
  ASSERT_EQ(window.scrolled[0], 1000 - (client_width - vertical_bar));
  ASSERT_EQ(window.scrolled[1], 800 - (client_height - horizontal_bar));

  window.resize_client(600, 500);  // the bars stay, with less to scroll
  EXPECT_EQ(window.scrolled[0], 1000 - (600 - vertical_bar));
  EXPECT_EQ(window.scrolled[1], 800 - (500 - horizontal_bar));

  resize_content(1000, 480);  // now fits beside the horizontal bar only: the vertical bar goes
  EXPECT_FALSE(window.bar(scroll_bar::vertical).shown);
  EXPECT_EQ(window.scrolled[0], 1000 - 600);
  EXPECT_EQ(window.scrolled[1], 0);

  window.resize_client(1000, 480);  // everything fits
  EXPECT_FALSE(window.bar(scroll_bar::horizontal).shown);
  EXPECT_EQ(window.scrolled[0], 0);
}

// A click on an arrow moves 20 pixels at the designed 96 dpi, scaled as the form is, so that it
// covers the same length on the screen at every scale: by the dpi where the window system hands
// out device pixels, by the device pixel ratio where it scales windows itself. One in the trough
// moves a page.
TEST_F(Scrolling, TheLineStepGrowsWithTheScreensScale) {
  struct scale_case {
    int dpi;
    double ratio;
    std::int32_t step;
  };
  const scale_case cases[] = {{96, 1, 20}, {120, 1, 25}, {144, 1, 30}, {192, 1, 40}, {96, 1.5, 30}, {96, 2, 40}};
  for (const scale_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, ratio " + std::to_string(c.ratio));
    headless::application().dpi = c.dpi;
    headless::Window& window = make_form(1000, 1000, c.ratio);
    EXPECT_EQ(window.bar(scroll_bar::vertical).line_step, c.step);
    window.request(scroll_bar::vertical, {bar_gesture::line_forward});
    window.request(scroll_bar::vertical, {bar_gesture::line_forward});
    EXPECT_EQ(window.scrolled[1], 2 * c.step);
    window.request(scroll_bar::vertical, {bar_gesture::line_back});
    EXPECT_EQ(window.scrolled[1], c.step);
    window.request(scroll_bar::horizontal, {bar_gesture::page_forward});
    EXPECT_EQ(window.scrolled[0], client_width - vertical_bar);
    window.request(scroll_bar::horizontal, {bar_gesture::line_back});
    EXPECT_EQ(window.scrolled[0], client_width - vertical_bar - c.step);
  }
  EXPECT_EQ(platform::line_step(96, 0), platform::designed_line_step);  // no design metrics
  EXPECT_EQ(platform::line_step(int32_max, 1), int32_max);
}

// Turns of the wheel from the middle of a content of 2000 x 2000 (the pages are 283 x 185),
// under each setting and with each key, on both platforms' conventions.
TEST_F(Scrolling, TheWheelFollowsTheSettingTheKeysAndThePlatform) {
  struct wheel_case {
    const char* name;
    wheel_platform platform;
    wheel_kind wheel;
    std::vector<std::int32_t> amounts;  // in 120ths of a notch, one turn each
    TShiftState keys;
    platform::wheel_setting setting;
    std::int32_t horizontal, vertical;  // where the content then stands
  };
  constexpr auto windows = wheel_platform::windows;
  constexpr auto linux_qt = wheel_platform::linux_qt;
  constexpr auto vertical = wheel_kind::vertical;
  constexpr auto tilt = wheel_kind::tilt;
  constexpr std::int32_t middle = 1000;
  // clang-format off
  const wheel_case cases[] = {
      {"a notch towards the user: three lines down", windows, vertical, {-120}, {}, {}, middle, middle + 60},
      {"a notch away, in thirds", windows, vertical, {40, 40, 40}, {}, {}, middle, middle - 60},
      {"the tilt wheel in eighths, half a pixel kept", windows, tilt, {15, 15, 15, 15, 15, 15, 15, 15}, {}, {},
       middle + 60, middle},
      {"the tilt wheel to the left", windows, tilt, {-120}, {}, {}, middle - 60, middle},
      {"Shift turns the wheel sideways", windows, vertical, {-120}, {platform::ssShift}, {}, middle + 60, middle},
      {"Shift leaves the tilt wheel as it is", windows, tilt, {120}, {platform::ssShift}, {}, middle + 60, middle},
      {"Ctrl leaves the tilt wheel as it is", windows, tilt, {120}, {platform::ssCtrl}, {}, middle + 60, middle},
      {"one line a notch", windows, vertical, {-120, -120}, {}, {1, false}, middle, middle + 40},
      {"no lines: the wheel does not scroll", windows, vertical, {-120}, {}, {0, false}, middle, middle},
      {"a page a notch", windows, vertical, {-120}, {}, {0, true}, middle, middle + 185},
      {"a page a notch, in halves", windows, vertical, {-60, -60, -60}, {}, {0, true}, middle, middle + 277},
      {"a page a notch sideways", windows, vertical, {-120}, {platform::ssShift}, {0, true}, middle + 283, middle},
      {"more than a page a notch", windows, vertical, {-120}, {}, {20, false}, middle, middle + 400},
      {"a notch beyond every range", windows, vertical, {-120}, {}, {int32_max, false}, middle, 2000 - 185},
      {"the largest turn", windows, vertical, {std::numeric_limits<std::int32_t>::min()}, {}, {int32_max, false},
       middle, 2000 - 185},
      {"turning back keeps the fraction", windows, vertical, {-9, 3, 3}, {}, {1, false}, middle, middle + 1},
      {"Linux: three lines a notch", linux_qt, vertical, {-120}, {}, {}, middle, middle + 60},
      {"Linux: the tilt wheel", linux_qt, tilt, {40, 40, 40}, {}, {}, middle + 60, middle},
      {"Linux: Shift pages", linux_qt, vertical, {-120}, {platform::ssShift}, {}, middle, middle + 185},
      {"Linux: Ctrl zooms, so two thirds of a notch scroll nothing", linux_qt, vertical, {-40, -40},
       {platform::ssCtrl}, {}, middle, middle},
      {"Linux: at most a page a turn", linux_qt, vertical, {-120}, {}, {20, false}, middle, middle + 185},
      {"Linux: turning back drops the fraction", linux_qt, vertical, {-9, 3, 3}, {}, {1, false}, middle, middle},
      {"Linux: no lines", linux_qt, vertical, {-120}, {}, {0, false}, middle, middle},
  };
  // clang-format on
  for (const wheel_case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::application().platform = c.platform;
    headless::Window& window = make_form(2000, 2000);
    for (const scroll_bar which : {scroll_bar::horizontal, scroll_bar::vertical})
      window.request(which, {bar_gesture::set, middle});
    for (const std::int32_t amount : c.amounts) window.turn_wheel({c.wheel, amount, c.keys, c.setting});
    EXPECT_EQ(window.bar(scroll_bar::vertical).extent, 2000);  // no zoom
    EXPECT_EQ(window.bar(scroll_bar::horizontal).position, c.horizontal);
    EXPECT_EQ(window.bar(scroll_bar::vertical).position, c.vertical);
    // The core put the content where the bars show.
    EXPECT_EQ(window.scrolled[0], c.horizontal);
    EXPECT_EQ(window.scrolled[1], c.vertical);
  }
}

// A notch moves the same lines at every scale: at 144 dpi 1.5 times the pixels of 96 dpi.
TEST_F(Scrolling, AWheelNotchGrowsWithTheLineStep) {
  for (const auto& [dpi, pixels] : {std::pair{96, 60}, std::pair{144, 90}}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    headless::application().dpi = dpi;
    headless::Window& window = make_form(2000, 2000);
    window.turn_wheel({wheel_kind::vertical, -120, {}, {}});
    EXPECT_EQ(window.scrolled[1], pixels);
  }
}

// The keys scroll the same on every platform: the arrows a line, the page keys a page; with
// Alt or Ctrl, and Home and End, they mean nothing to the view, so the window system may use them.
TEST_F(Scrolling, TheKeysScrollByTheCoresTable) {
  struct key_case {
    const char* name;
    key which;
    TShiftState keys;
    bool taken;
    std::int32_t horizontal, vertical;  // where the content then stands, from 1000, 1000
  };
  constexpr std::int32_t middle = 1000;
  const key_case cases[] = {
      {"Down", key::down, {}, true, middle, middle + 20},
      {"Up", key::up, {}, true, middle, middle - 20},
      {"Right", key::right, {}, true, middle + 20, middle},
      {"Left with Shift", key::left, {platform::ssShift}, true, middle - 20, middle},
      {"Page Down", key::page_down, {}, true, middle, middle + 185},
      {"Page Up", key::page_up, {}, true, middle, middle - 185},
      {"Home", key::home, {}, false, middle, middle},
      {"End", key::end, {}, false, middle, middle},
      {"Alt+Down", key::down, {platform::ssAlt}, false, middle, middle},
      {"Ctrl+Down", key::down, {platform::ssCtrl}, false, middle, middle},
      {"a letter", key::other, {}, false, middle, middle},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Window& window = make_form(2000, 2000);
    for (const scroll_bar which : {scroll_bar::horizontal, scroll_bar::vertical})
      window.request(which, {bar_gesture::set, middle});
    EXPECT_EQ(window.press_key(c.which, c.keys), c.taken);
    EXPECT_EQ(window.scrolled[0], c.horizontal);
    EXPECT_EQ(window.scrolled[1], c.vertical);
    EXPECT_EQ(window.bar(scroll_bar::vertical).position, c.vertical);
  }
}

// Gliding across the whole range of a position, from below 0 to the largest, keeps the curve
// and never overflows (the sanitizers' build checks the arithmetic).
TEST(ScrollGlide, GlidesAcrossTheWhole32BitRange) {
  using clock = platform::scroll_glide::clock;
  const clock::time_point start{std::chrono::seconds(10)};
  platform::scroll_glide glide;
  glide.jump(-int32_max);
  glide.start(int32_max, start);
  const std::int32_t half_time = glide.advance(start + platform::scroll_glide::duration / 2);
  // Three quarters of the way after half the time.
  EXPECT_NEAR(static_cast<double>(half_time), -int32_max + 0.75 * 2.0 * int32_max, 2.0);
  EXPECT_EQ(glide.advance(start + platform::scroll_glide::duration), int32_max);
  EXPECT_FALSE(glide.gliding());
}

}  // namespace
