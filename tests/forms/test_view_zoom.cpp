// The zoom of a form's view on the headless backend: the ladder, stepped once a notch of Ctrl
// and the wheel (a touchpad's fractions adding up) and by Ctrl+Plus, Ctrl+Minus and Ctrl+0;
// the picture point under the pointer, or at the middle of the client area for a key, staying
// where it is; the content, the bars and the repaint following; and the image with its handlers
// staying in picture pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/zoom_ladder.h"
#include "platform/headless/headless.h"

namespace {

using platform::TShiftState;
using platform::backend::bar_gesture;
using platform::backend::key;
using platform::backend::scroll_bar;
using platform::backend::wheel_kind;
namespace headless = platform::headless;

constexpr std::int32_t image_width = 1000;
constexpr std::int32_t image_height = 800;

// A form with one image of 1000 x 800 whose presses the test records, in a client area of
// 300 x 200 with bars 15 high and 17 wide.
class TZoomForm : public platform::TForm {
 public:
  TZoomForm() : TForm(description) {
    publish("Image1", Image1);
    publish("pressed", platform::TMouseEvent([this](platform::TObject*, platform::TMouseButton, TShiftState,
                                                    std::int32_t x, std::int32_t y) {
              presses.push_back({x, y});
            }));
  }
  platform::TImage* Image1 = nullptr;
  std::vector<std::pair<std::int32_t, std::int32_t>> presses;

 private:
  static constexpr platform::image_description images[] = {
      {.Name = "Image1", .Width = image_width, .Height = image_height, .OnMouseDown = "pressed"}};
  static constexpr platform::form_description description = {.Width = 320, .Height = 240, .Images = images};
};

class Zoom : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    headless::application().reset();
    form_ = std::make_unique<TZoomForm>();
    form_->Create();
    window().set_bar_thickness(15, 17);
    window().resize_client(300, 200);
  }
  void TearDown() override {
    form_.reset();
    platform::Application->FreeForms();
  }
  headless::Window& window() { return headless::window_of(*form_); }
  headless::ImageView& image() { return headless::view_of(*form_->Image1); }
  // The zoom in per cent, as the content's width tells it.
  std::int32_t zoom() const {
    const std::int32_t width = headless::window_of(*form_).bar(scroll_bar::horizontal).extent;
    for (const std::int32_t level : platform::zoom_levels)
      if (width == static_cast<std::int32_t>(std::ceil(image_width * level / 100.0))) return level;
    return 0;
  }
  void turn(std::int32_t amount, TShiftState keys = {platform::ssCtrl}, std::int32_t x = 150, std::int32_t y = 100) {
    window().turn_wheel({wheel_kind::vertical, amount, keys, {}, x, y});
  }
  // The picture pixel that a press at client pixel (x, y) reaches.
  std::pair<std::int32_t, std::int32_t> pressed_at(std::int32_t x, std::int32_t y) {
    image().click(x, y);
    return form_->presses.back();
  }
  // Ctrl+0, then Ctrl+Plus or Ctrl+Minus until the ladder stands at `percent`.
  void go_to_zoom(std::int32_t percent) {
    window().press_key(key::zero, {platform::ssCtrl});
    const auto level = std::find(platform::zoom_levels.begin(), platform::zoom_levels.end(), percent);
    ASSERT_NE(level, platform::zoom_levels.end()) << percent << " % is not a level";
    const auto steps =
        (level - platform::zoom_levels.begin()) - static_cast<std::ptrdiff_t>(platform::natural_zoom_index);
    for (std::ptrdiff_t step = 0; step < std::abs(steps); ++step)
      window().press_key(steps > 0 ? key::plus : key::minus, {platform::ssCtrl});
    ASSERT_EQ(zoom(), percent);
  }
  void scroll_to(std::int32_t x, std::int32_t y) {
    window().request(scroll_bar::horizontal, {bar_gesture::set, x});
    window().request(scroll_bar::vertical, {bar_gesture::set, y});
  }

  std::unique_ptr<TZoomForm> form_;
};

TEST_F(Zoom, CtrlAndTheWheelStepTheLadderOnceAWholeNotch) {
  struct turn_case {
    const char* name;
    std::vector<std::int32_t> amounts;  // in 120ths of a notch, from the natural size
    TShiftState keys;
    platform::backend::wheel_platform conventions;
    std::int32_t zoom;
  };
  constexpr auto windows = platform::backend::wheel_platform::windows;
  constexpr auto linux_qt = platform::backend::wheel_platform::linux_qt;
  const TShiftState ctrl{platform::ssCtrl};
  const turn_case cases[] = {
      {"a notch away zooms in", {120}, ctrl, windows, 110},
      {"a notch towards the user zooms out", {-120}, ctrl, windows, 90},
      {"two notches in one turn", {240}, ctrl, linux_qt, 125},
      {"a touchpad's thirds of a notch", {40, 40, 40}, ctrl, windows, 110},
      {"two thirds are not yet a step", {40, 40}, ctrl, windows, 100},
      {"turning back drops the fraction", {80, -40, -80}, ctrl, windows, 90},
      {"Ctrl wins over Shift", {120}, {platform::ssCtrl, platform::ssShift}, windows, 110},
      {"Ctrl wins over Shift on Linux too", {-120}, {platform::ssCtrl, platform::ssShift}, linux_qt, 90},
      {"the ladder holds at its top", std::vector<std::int32_t>(30, 120), ctrl, windows, 800},
      {"and at its bottom", {-120 * 30}, ctrl, windows, 50},
      {"without Ctrl the wheel scrolls", {120}, {}, windows, 100},
  };
  for (const turn_case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::application().platform = c.conventions;
    window().press_key(key::zero, {platform::ssCtrl});
    ASSERT_EQ(zoom(), 100);
    for (const std::int32_t amount : c.amounts) turn(amount, c.keys);
    EXPECT_EQ(zoom(), c.zoom);
  }
}

TEST_F(Zoom, TheKeysZoomAndCtrlZeroGoesBackToTheNaturalSize) {
  struct key_case {
    key which;
    TShiftState keys;
    bool taken;
    std::int32_t zoom;
  };
  const TShiftState ctrl{platform::ssCtrl};
  const key_case steps[] = {
      {key::plus, ctrl, true, 110},
      {key::equals, ctrl, true, 125},
      {key::plus, {platform::ssCtrl, platform::ssShift}, true, 150},  // Ctrl+Shift+= on many keyboards
      {key::minus, ctrl, true, 125},
      {key::plus, {}, false, 125},  // without Ctrl the keys are not the view's
      {key::zero, {}, false, 125},
      {key::zero, ctrl, true, 100},
      {key::minus, ctrl, true, 90},
      {key::zero, ctrl, true, 100},
  };
  for (const key_case& c : steps) {
    EXPECT_EQ(window().press_key(c.which, c.keys), c.taken);
    EXPECT_EQ(zoom(), c.zoom);
  }
}

TEST_F(Zoom, TheWheelKeepsThePicturePointUnderThePointer) {
  // From the middle of the content at each level, a notch in and a notch out, with the pointer
  // at each corner of the client area and at its middle: the pointer's picture pixel stays.
  const std::pair<std::int32_t, std::int32_t> pointers[] = {{0, 0}, {282, 0}, {150, 92}, {0, 184}, {282, 184}};
  for (std::size_t level = 3; level + 3 < platform::zoom_levels.size(); ++level) {
    for (const std::int32_t notch : {120, -120}) {
      for (const auto& [x, y] : pointers) {
        SCOPED_TRACE(std::to_string(platform::zoom_levels[level]) + " %, notch " + std::to_string(notch) + " at " +
                     std::to_string(x) + "," + std::to_string(y));
        go_to_zoom(platform::zoom_levels[level]);
        scroll_to(window().range(scroll_bar::horizontal) / 2, window().range(scroll_bar::vertical) / 2);
        const auto before = pressed_at(x, y);
        turn(notch, {platform::ssCtrl}, x, y);
        ASSERT_NE(zoom(), platform::zoom_levels[level]);
        const auto after = pressed_at(x, y);
        // Within the rounding of a position to whole device pixels: half a device pixel, which
        // below the natural size is up to a picture pixel.
        EXPECT_LE(std::abs(after.first - before.first), 1);
        EXPECT_LE(std::abs(after.second - before.second), 1);
      }
    }
  }
}

TEST_F(Zoom, AKeyKeepsThePicturePointAtTheMiddleOfTheClientArea) {
  scroll_to(200, 300);
  // The client area is 283 x 185 inside the bars; its middle pixel is (141, 92).
  const auto before = pressed_at(141, 92);
  window().press_key(key::plus, {platform::ssCtrl});
  window().press_key(key::plus, {platform::ssCtrl});
  ASSERT_EQ(zoom(), 125);
  EXPECT_EQ(pressed_at(141, 92), before);
  window().press_key(key::zero, {platform::ssCtrl});
  EXPECT_EQ(pressed_at(141, 92), before);
  EXPECT_EQ(window().scrolled, (std::array<std::int32_t, 2>{200, 300}));
}

TEST_F(Zoom, TheContentAndTheBarsFollowWhileTheImageKeepsItsPicturePixels) {
  struct level_case {
    std::int32_t zoom;
    double ratio;
    std::int32_t width, height;  // the content in device pixels
    bool horizontal, vertical;   // the bars it needs
  };
  // 283 x 185 is the client area inside both bars.
  const level_case cases[] = {
      {100, 1, 1000, 800, true, true},    {50, 1, 500, 400, true, true},      {400, 1, 4000, 3200, true, true},
      {67, 1, 670, 536, true, true},      {100, 1.5, 1500, 1200, true, true}, {50, 1.25, 625, 500, true, true},
      {800, 2, 16000, 12800, true, true},
  };
  for (const level_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.zoom) + " % on a ratio of " + std::to_string(c.ratio));
    window().set_device_pixel_ratio(c.ratio);
    window().press_key(key::zero, {platform::ssCtrl});
    const auto level = std::find(platform::zoom_levels.begin(), platform::zoom_levels.end(), c.zoom);
    const auto steps =
        (level - platform::zoom_levels.begin()) - static_cast<std::ptrdiff_t>(platform::natural_zoom_index);
    for (std::ptrdiff_t step = 0; step < std::abs(steps); ++step) turn(steps > 0 ? 120 : -120);
    EXPECT_EQ(window().bar(scroll_bar::horizontal).extent, c.width);
    EXPECT_EQ(window().bar(scroll_bar::vertical).extent, c.height);
    EXPECT_EQ(window().bar(scroll_bar::horizontal).shown, c.horizontal);
    EXPECT_EQ(window().bar(scroll_bar::vertical).shown, c.vertical);
    EXPECT_EQ(image().placement.content.right - image().placement.content.left, c.width);
    // The line step belongs to the screen, not to the zoom.
    EXPECT_EQ(window().bar(scroll_bar::vertical).line_step, static_cast<std::int32_t>(20 * c.ratio));
    EXPECT_EQ(form_->Image1->Width(), image_width);
    EXPECT_EQ(form_->Image1->Height(), image_height);
    // The last device pixel of the content reaches the image's last picture pixel.
    scroll_to(c.width, c.height);
    EXPECT_EQ(pressed_at(282, 184), std::pair(image_width - 1, image_height - 1));
  }
}

TEST_F(Zoom, AStepRepaintsAllTheClientAreaShows) {
  image().repainted.clear();
  window().press_key(key::plus, {platform::ssCtrl});
  ASSERT_FALSE(image().repainted.empty());
  EXPECT_EQ(image().repainted.back(), (platform::rect{0, 0, 283, 185}));
  // A content smaller than the client area: the image is drawn only where it lies.
  window().resize_client(1000, 1000);
  window().press_key(key::zero, {platform::ssCtrl});
  window().press_key(key::minus, {platform::ssCtrl});
  EXPECT_EQ(image().placement.visible, (platform::rect{0, 0, 900, 720}));
  EXPECT_EQ(image().repainted.back(), (platform::rect{0, 0, 900, 720}));
}

}  // namespace
