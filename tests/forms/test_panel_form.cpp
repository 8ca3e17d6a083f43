// The panel's own form, TForm1, on the headless backend: what its description asks of the
// window, the start with a good picture, the road of presses and releases through muis_neer
// and muis_op to the panel rules, and the error box and inert window for a picture that cannot
// be loaded. What only a real window can show is tested on Qt in tests/window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "panelview/Unit1.h"
#include "panelview/Unit1_form.h"
#include "panelview/panel_access.h"
#include "platform/forms/part_navigation.h"
#include "platform/forms/zoom_ladder.h"
#include "platform/headless/headless.h"
#include "tools/bmp_writer.h"

namespace {

using Unit1::controls;
using Unit1::Form1;
namespace headless = platform::headless;
namespace fs = std::filesystem;

constexpr std::int32_t picture_width = 1562;
constexpr std::int32_t picture_height = 1037;
const platform::rgb red{255, 0, 0};
const platform::rgb white{255, 255, 255};
const platform::rgb grey{128, 128, 128};
const platform::rgb ground{20, 40, 120};  // the test picture's one colour

std::vector<std::uint8_t> good_picture() {
  bmp_writer::indexed_image image;
  image.width = picture_width;
  image.height = picture_height;
  image.palette = {ground};
  image.pixels.assign(static_cast<std::size_t>(picture_width) * picture_height, 0);
  return bmp_writer::encode(image);
}

class PanelForm : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    headless::application().reset();
    previous_folder_ = fs::current_path();
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("panel_form_" + std::to_string(random()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    Unit1::finalize();
    platform::Application->FreeForms();
    Form1 = nullptr;
    fs::current_path(previous_folder_);
    fs::remove_all(folder_);
  }

  // Creates the form with `bytes` as HC-2.bmp in the current folder (none if not given).
  void create_form(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (bytes) {
      std::ofstream file(folder_ / Unit1::picture_file, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    platform::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(Form1->Image1, nullptr);
    // As the program's main block does.
    panel_access::describe_panel(*Form1->Image1);
  }
  headless::Window& window() { return headless::window_of(*Form1); }
  headless::ImageView& image() { return headless::view_of(*Form1->Image1); }
  static std::pair<std::int32_t, std::int32_t> centre(const platform::rect& area) {
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  }
  void click(std::int32_t control, platform::TShiftState keys = {}) {
    const auto [x, y] = centre(controls[control].button);
    image().click(x, y, keys);
  }
  platform::rgb lamp(std::int32_t control) {
    const auto [x, y] = centre(controls[control].lamp);
    return Form1->Image1->Picture().Bitmap().Pixel(x, y);
  }

 private:
  fs::path previous_folder_;
  fs::path folder_;
};

TEST_F(PanelForm, TheDescriptionShapesTheWindow) {
  create_form(good_picture());
  EXPECT_EQ(window().caption, "Yamaha Electone HC-2");
  EXPECT_EQ(window().outer, (platform::rect{192, 158, 192 + 728, 158 + 525}));
  EXPECT_EQ(window().color, platform::clBtnFace);
  const platform::TFont& font = Form1->Font();
  EXPECT_EQ(font.Name, "MS Sans Serif");
  EXPECT_EQ(font.Height, -11);
  EXPECT_EQ(font.Color, platform::clWindowText);
  EXPECT_EQ(font.Charset, platform::default_charset);
  EXPECT_FALSE(font.Bold || font.Italic || font.Underline || font.StrikeOut);
  // Both bars follow the thumb, and a step on either glides.
  const platform::backend::clock::time_point now{};
  for (const auto bar : {platform::backend::scroll_bar::horizontal, platform::backend::scroll_bar::vertical}) {
    const int index = bar == platform::backend::scroll_bar::horizontal ? 0 : 1;
    window().request(bar, {platform::backend::bar_gesture::drag, 30}, now);
    EXPECT_EQ(window().scrolled[index], 30) << index;
    window().request(bar, {platform::backend::bar_gesture::line_forward}, now);
    EXPECT_EQ(window().scrolled[index], 30) << index;
    EXPECT_TRUE(window().frames_wanted) << index;
    window().frame(now + std::chrono::seconds(1));
    EXPECT_EQ(window().scrolled[index], 50) << index;
  }
  // starten: double buffering, the picture in 24 bits, the image sized to it at the origin.
  EXPECT_TRUE(window().double_buffered);
  EXPECT_EQ(Form1->Image1->Picture().Bitmap().PixelFormat(), platform::pf24bit);
  EXPECT_EQ(image().placement.content, (platform::rect{-50, -50, picture_width - 50, picture_height - 50}));
  EXPECT_EQ(window().bar(platform::backend::scroll_bar::horizontal).extent, picture_width);
  EXPECT_EQ(window().bar(platform::backend::scroll_bar::vertical).extent, picture_height);
  EXPECT_EQ(image().one_to_one(), &Form1->Image1->Picture().Bitmap());
  EXPECT_TRUE(headless::application().error_boxes.empty());
  ASSERT_EQ(controls.length(), 124);
  EXPECT_EQ(lamp(4), ground);
  const auto [x, y] = centre(controls[4].button);
  EXPECT_EQ(Form1->Image1->Picture().Bitmap().Pixel(x, y), grey);
}

// The rules themselves are tested in tests/panel; here the form's handlers hand them the
// picture pixel and the shift state of each press and release, and the lamps they fill are
// repainted.
TEST_F(PanelForm, PressesAndReleasesReachTheRulesThroughTheHandlers) {
  create_form(good_picture());
  image().repainted.clear();
  // Control 4 puts out all of group 1 (4, 5, 32, 33), then lights itself: each lamp is repainted.
  click(4);
  EXPECT_TRUE(controls[4].lit);
  EXPECT_EQ(lamp(4), red);
  EXPECT_EQ(lamp(5), white);
  std::vector<platform::rect> lamps;
  for (int i : {4, 5, 32, 33}) lamps.push_back(controls[i].lamp);
  std::vector<platform::rect> repainted = image().repainted;
  std::sort(repainted.begin(), repainted.end(),
            [](auto& a, auto& b) { return std::tie(a.left, a.top) < std::tie(b.left, b.top); });
  repainted.erase(std::unique(repainted.begin(), repainted.end()), repainted.end());
  std::sort(lamps.begin(), lamps.end(),
            [](auto& a, auto& b) { return std::tie(a.left, a.top) < std::tie(b.left, b.top); });
  EXPECT_EQ(repainted, lamps);

  // Group 18: the Shift that comes with the press keeps a lit neighbour, Ctrl does not.
  click(118);
  click(115, {platform::ssShift});
  EXPECT_TRUE(controls[118].lit && controls[115].lit);
  click(116, {platform::ssCtrl});
  EXPECT_TRUE(!controls[118].lit && !controls[115].lit && controls[116].lit);

  // The momentary 58: a release far outside (as after the mouse left the window) leaves it
  // lit, a release with Shift over it too, a plain one over it puts it out.
  const auto [x, y] = centre(controls[58].button);
  image().mouse_down({platform::mbLeft, {platform::ssLeft}, x, y});
  image().mouse_up({platform::mbLeft, {}, -40, -30});
  EXPECT_TRUE(controls[58].lit);
  image().mouse_down({platform::mbLeft, {platform::ssLeft}, x, y});
  image().mouse_up({platform::mbLeft, {platform::ssShift}, x, y});
  EXPECT_TRUE(controls[58].lit);
  image().mouse_down({platform::mbLeft, {platform::ssLeft}, x, y});
  image().mouse_up({platform::mbLeft, {}, x, y});
  EXPECT_FALSE(controls[58].lit);
  EXPECT_EQ(lamp(58), white);
}

TEST_F(PanelForm, AnExceptionInAHandlerIsShownAndThePanelGoesOn) {
  create_form(good_picture());
  Form1->Show();
  controls[4].group = 21;  // outside the group table: the press and the release raise the range error
  click(4);
  const auto& boxes = headless::application().error_boxes;
  ASSERT_EQ(boxes.size(), 2u);
  for (const headless::error_box& box : boxes) {
    EXPECT_EQ(box.text, "Range check error.");
    EXPECT_TRUE(box.a_window_was_visible);
  }
  EXPECT_FALSE(controls[4].lit);
  controls[4].group = 1;
  click(4);
  EXPECT_TRUE(controls[4].lit);
  EXPECT_EQ(boxes.size(), 2u);
}

// The panel zoomed, on screens of several scales: the view scrolled so that a button is in the
// middle of the client area, a click on the first and the last device pixel inside each of its
// edges hits it and one just outside misses, and the screen shows the button's grey there and
// the picture's ground beyond.
class ZoomedPanel : public PanelForm {
 protected:
  void zoom_to(std::int32_t percent) {
    window().press_key(platform::backend::key::zero, {platform::ssCtrl});
    const auto level = std::find(platform::zoom_levels.begin(), platform::zoom_levels.end(), percent);
    const auto steps =
        (level - platform::zoom_levels.begin()) - static_cast<std::ptrdiff_t>(platform::natural_zoom_index);
    for (std::ptrdiff_t step = 0; step < std::abs(steps); ++step)
      window().press_key(steps > 0 ? platform::backend::key::plus : platform::backend::key::minus, {platform::ssCtrl});
  }
  // Scrolls so that content device pixel (x, y) is at the client area's middle, or as near as
  // the bars go.
  void centre_on(std::int64_t x, std::int64_t y) {
    using platform::backend::scroll_bar;
    const auto middle = [&](scroll_bar which, std::int64_t at) {
      return static_cast<std::int32_t>(at - window().bar(which).page / 2);
    };
    window().request(scroll_bar::horizontal, {platform::backend::bar_gesture::set, middle(scroll_bar::horizontal, x)});
    window().request(scroll_bar::vertical, {platform::backend::bar_gesture::set, middle(scroll_bar::vertical, y)});
  }
  // Whether a click at content device pixel (x, y) toggles `control`, which it leaves as it was.
  bool toggles(std::int32_t control, std::int64_t x, std::int64_t y) {
    const bool before = controls[control].lit;
    const auto at = [&](std::int64_t device, int axis) {
      return static_cast<std::int32_t>(device - window().scrolled[axis]);
    };
    image().click(at(x, 0), at(y, 1));
    const bool hit = controls[control].lit != before;
    if (hit) image().click(at(x, 0), at(y, 1));
    return hit;
  }
  // How much of the button's grey, against the ground, content device pixel (x, y) shows: 0
  // to 1.
  double grey_share(std::int64_t x, std::int64_t y) {
    const auto at = [&](std::int64_t device, int axis) {
      return static_cast<std::int32_t>(device - window().scrolled[axis]);
    };
    const std::uint32_t pixel = image().shown({at(x, 0), at(y, 1), at(x, 0) + 1, at(y, 1) + 1})[0];
    return (static_cast<double>((pixel >> 16) & 0xFF) - ground.red) / (grey.red - ground.red);
  }
};

// The first device pixel whose centre lies at or beyond picture coordinate `edge`, in exact
// arithmetic: K = ratio * zoom, and at the natural size the picture stands (ratio - 1) / 2
// device pixels up and left, as a window system that rounds the pointer's position shows it.
std::int64_t first_device_from(std::int64_t edge, double ratio, std::int32_t zoom) {
  const auto units = static_cast<std::int64_t>(std::lround(ratio * 960));
  // (d + 1/2 + o) >= edge * K, everything times 192000 = 2 * 960 * 100.
  const std::int64_t shift = zoom == 100 ? (units - 960) * 100 : 0;
  const std::int64_t bound = 2 * edge * units * zoom - shift - 96000;
  return bound >= 0 ? (bound + 191999) / 192000 : -((-bound) / 192000);
}

TEST_F(ZoomedPanel, AClickHitsTheButtonExactlyWhereTheScreenShowsIt) {
  create_form(good_picture());
  constexpr std::int32_t zooms[] = {50, 67, 90, 100, 125, 150, 200, 300, 400};
  constexpr double ratios[] = {1, 1.25, 1.5, 2};
  for (const double ratio : ratios) {
    window().set_device_pixel_ratio(ratio);
    for (const std::int32_t zoom : zooms) {
      zoom_to(zoom);
      for (const std::int32_t control : {15, 120}) {
        const platform::rect& b = controls[control].button;  // every edge belongs to it
        SCOPED_TRACE("control " + std::to_string(control) + " at " + std::to_string(zoom) + " % on a ratio of " +
                     std::to_string(ratio));
        const std::int64_t left = first_device_from(b.left, ratio, zoom);
        const std::int64_t right = first_device_from(b.right + 1, ratio, zoom) - 1;
        const std::int64_t top = first_device_from(b.top, ratio, zoom);
        const std::int64_t bottom = first_device_from(b.bottom + 1, ratio, zoom) - 1;
        const std::int64_t middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
        centre_on(middle_x, middle_y);
        // The hit test counts the right column and the bottom row of a button, the grey fill
        // leaves them out: the device pixels of the right and bottom edges show the ground,
        // those just before them the grey.
        const std::int64_t last_grey_x = first_device_from(b.right, ratio, zoom) - 1;
        const std::int64_t last_grey_y = first_device_from(b.bottom, ratio, zoom) - 1;
        // Below the natural size a device pixel covers more than a picture pixel, and the
        // one that shows the right edge shows the grey beside it as well.
        const bool reduced = ratio * zoom < 100;
        enum class look { grey, ground, either };
        struct probe_case {
          const char* where;
          std::int64_t x, y;
          bool inside;
          look shows;
        };
        const look edge = reduced ? look::either : look::ground;
        const probe_case probes[] = {
            {"left edge", left, middle_y, true, look::grey},
            {"left of it", left - 1, middle_y, false, look::ground},
            {"last grey column", last_grey_x, middle_y, true, look::grey},
            {"right edge", right, middle_y, true, edge},
            {"right of it", right + 1, middle_y, false, look::ground},
            {"top edge", middle_x, top, true, look::grey},
            {"above it", middle_x, top - 1, false, look::ground},
            {"last grey row", middle_x, last_grey_y, true, look::grey},
            {"bottom edge", middle_x, bottom, true, edge},
            {"below it", middle_x, bottom + 1, false, look::ground},
        };
        for (const probe_case& p : probes) {
          EXPECT_EQ(toggles(control, p.x, p.y), p.inside) << p.where;
          // What is clicked is what is shown: a pixel shows half or more of the picture pixel it
          // hits (a pixel that an edge halves may go either way).
          const double share = grey_share(p.x, p.y);
          if (p.shows == look::grey) {
            EXPECT_GE(share, 0.49) << p.where;
          } else if (p.shows == look::ground) {
            EXPECT_LE(share, 0.51) << p.where;
          }
        }
      }
    }
  }
}

// A lamp's fill repaints exactly the device pixels that show it, at every zoom and scale: the
// pixels that change on the screen are those repainted, no fewer and no more.
TEST_F(ZoomedPanel, APressRepaintsExactlyThePixelsItsLampsChange) {
  for (const double ratio : {1.0, 1.5}) {
    for (const std::int32_t zoom : {67, 100, 150, 300}) {
      SCOPED_TRACE(std::to_string(zoom) + " % on a ratio of " + std::to_string(ratio));
      // A fresh panel each time, whose lamps all show the picture until the press.
      Unit1::finalize();
      platform::Application->FreeForms();
      create_form(good_picture());
      window().resize_client(1200, 900);
      window().set_device_pixel_ratio(ratio);
      zoom_to(zoom);
      // The lamps of group 1 (4, 5, 32, 33) in view.
      centre_on(first_device_from(530, ratio, zoom), first_device_from(110, ratio, zoom));
      const platform::rect page = image().placement.visible;
      const std::vector<std::uint32_t> before = image().shown(page);
      image().repainted.clear();
      click(4);  // lights 4 and puts 5, 32 and 33 out: every lamp of the group changes
      const std::vector<std::uint32_t> after = image().shown(page);
      const auto width = static_cast<std::size_t>(page.right - page.left);
      for (std::int32_t y = page.top; y < page.bottom; ++y)
        for (std::int32_t x = page.left; x < page.right; ++x) {
          const std::size_t at =
              static_cast<std::size_t>(y - page.top) * width + static_cast<std::size_t>(x - page.left);
          const bool repainted = std::any_of(image().repainted.begin(), image().repainted.end(), [&](const auto& r) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          });
          ASSERT_EQ(before[at] != after[at], repainted) << x << "," << y;
        }
    }
  }
}

// One scenario through every kind of section, driven by the mouse, the keyboard alone, touch
// and a screen reader's press: each way ends in the same press and release, so every lamp is
// the same after every step.
class EveryWayIn : public PanelForm {
 protected:
  // A step: a press on `control` with `press_keys`, its release with `release_keys`.
  struct step_case {
    std::int32_t control;
    platform::TShiftState press_keys;
    platform::TShiftState release_keys;
  };
  enum class way { mouse, keyboard, touch, screen_reader };

  // The colour of every lamp now.
  std::vector<platform::rgb> lamps() {
    std::vector<platform::rgb> colours;
    for (std::int32_t i = 0; i < controls.length(); ++i) colours.push_back(lamp(i));
    return colours;
  }
  // Where picture pixel (x, y) is on the client area now (the natural size, a ratio of 1).
  std::pair<std::int32_t, std::int32_t> on_client(std::int32_t x, std::int32_t y) {
    return {x + image().placement.content.left, y + image().placement.content.top};
  }
  // The keys that take the focus to `control`: the arrows, planned on the panel's own parts.
  std::vector<platform::backend::key> keys_to(std::int32_t control) {
    using platform::backend::key;
    platform::part_navigation plan;
    plan.set(panel_access::panel_parts());
    const std::int32_t from = image().parts().focused_part();
    const std::pair<key, platform::focus_direction> arrows[] = {{key::left, platform::focus_direction::left},
                                                                {key::right, platform::focus_direction::right},
                                                                {key::up, platform::focus_direction::up},
                                                                {key::down, platform::focus_direction::down}};
    std::vector<std::vector<key>> path(static_cast<std::size_t>(plan.count()));
    std::vector<bool> reached(static_cast<std::size_t>(plan.count()), false);
    std::vector<std::int32_t> queue{from};
    reached[static_cast<std::size_t>(from)] = true;
    for (std::size_t next = 0; next < queue.size(); ++next) {
      const std::int32_t at = queue[next];
      if (at == control) return path[static_cast<std::size_t>(at)];
      for (const auto& [pressed, direction] : arrows) {
        plan.focus(at);
        const std::int32_t to = plan.nearest(direction);
        if (to < 0 || reached[static_cast<std::size_t>(to)]) continue;
        reached[static_cast<std::size_t>(to)] = true;
        path[static_cast<std::size_t>(to)] = path[static_cast<std::size_t>(at)];
        path[static_cast<std::size_t>(to)].push_back(pressed);
        queue.push_back(to);
      }
    }
    ADD_FAILURE() << "the arrows do not reach control " << control;
    return {};
  }
  // Runs `steps` one way from a fresh start; the lamps after each press and each release.
  std::vector<std::vector<platform::rgb>> run(const std::vector<step_case>& steps, way how) {
    Unit1::finalize();
    platform::Application->FreeForms();
    create_form(good_picture());
    std::vector<std::vector<platform::rgb>> seen;
    std::int64_t touch = 0;
    for (const step_case& step : steps) {
      const auto [x, y] = centre(controls[step.control].button);
      switch (how) {
        case way::mouse: {
          const auto [cx, cy] = on_client(x, y);
          platform::TShiftState down = step.press_keys;
          down.include(platform::ssLeft);
          image().mouse_down({platform::mbLeft, down, cx, cy});
          seen.push_back(lamps());
          image().mouse_up({platform::mbLeft, step.release_keys, cx, cy});
          break;
        }
        case way::keyboard:
          for (const platform::backend::key pressed : keys_to(step.control)) window().type_key(pressed);
          EXPECT_EQ(image().parts().focused_part(), step.control);
          window().press_key(platform::backend::key::space, step.press_keys);
          seen.push_back(lamps());
          window().release_key(platform::backend::key::space, step.release_keys);
          break;
        case way::touch: {
          const auto [cx, cy] = on_client(x, y);
          image().touch_down(++touch, cx, cy);
          seen.push_back(lamps());
          image().touch_up(touch, cx, cy);
          break;
        }
        case way::screen_reader:
          image().press_part(step.control);
          seen.push_back(lamps());
          break;
      }
      seen.push_back(lamps());
    }
    return seen;
  }
};

TEST_F(EveryWayIn, TheKeyboardAloneLightsEveryLampAsTheMouseDoes) {
  using platform::ssShift;
  const platform::TShiftState shift{ssShift};
  const std::vector<step_case> steps = {
      {120, {}, {}},   {120, {}, {}},                                         // a stand-alone button on and off
      {4, {}, {}},     {32, {}, {}},        {32, {}, {}},                     // a selector, its lit button again
      {53, {}, {}},    {53, {}, {}},                                          // a selector whose lit button goes out
      {118, {}, {}},   {115, shift, shift}, {116, shift, {}}, {113, {}, {}},  // the coupled selector
      {58, {}, shift}, {58, {}, {}},                        // the momentary button: Shift keeps it lit
      {119, {}, {}},   {119, {}, {}},       {121, {}, {}},  // the counter
      {103, {}, {}},                                        // the row that never lights
  };
  const auto by_mouse = run(steps, way::mouse);
  const auto by_keyboard = run(steps, way::keyboard);
  ASSERT_EQ(by_mouse.size(), by_keyboard.size());
  for (std::size_t moment = 0; moment < by_mouse.size(); ++moment)
    EXPECT_EQ(by_keyboard[moment], by_mouse[moment])
        << "after the " << (moment % 2 == 0 ? "press" : "release") << " of step " << moment / 2 << " (control "
        << steps[moment / 2].control << ")";
  // The momentary button is lit while the key is held, and out once it is let go without Shift.
  EXPECT_EQ(by_keyboard[2 * 12][58], red);
  EXPECT_EQ(by_keyboard[2 * 12 + 1][58], white);
}

TEST_F(EveryWayIn, ThePicturesPixelsAreTheSameWhateverPressedWithoutShift) {
  const std::vector<step_case> steps = {{120, {}, {}}, {5, {}, {}},   {53, {}, {}},  {53, {}, {}},  {118, {}, {}},
                                        {58, {}, {}},  {119, {}, {}}, {121, {}, {}}, {121, {}, {}}, {97, {}, {}}};
  std::vector<std::uint8_t> first;
  for (const way how : {way::mouse, way::keyboard, way::touch, way::screen_reader}) {
    run(steps, how);
    const platform::TBitmap& bitmap = Form1->Image1->Picture().Bitmap();
    std::vector<std::uint8_t> bytes(bitmap.ScanLine(0), bitmap.ScanLine(0) + bitmap.BytesPerLine() * bitmap.Height());
    if (first.empty())
      first = bytes;
    else
      EXPECT_TRUE(bytes == first) << "way " << static_cast<int>(how);
  }
}

struct broken_picture_case {
  const char* name;
  std::optional<std::vector<std::uint8_t>> bytes;
  const char* message;

  // The case's name where GoogleTest shows a parameter.
  friend void PrintTo(const broken_picture_case& c, std::ostream* out) { *out << c.name; }
};

class BrokenPictures : public PanelForm, public ::testing::WithParamInterface<broken_picture_case> {};

std::vector<std::uint8_t> text_file() {
  const std::string text = "This is a text file, not a picture.\n";
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> cut_short() {
  std::vector<std::uint8_t> bytes = good_picture();
  bytes.resize(bytes.size() / 2);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    PanelForm, BrokenPictures,
    ::testing::Values(broken_picture_case{"missing", std::nullopt, "Cannot open file HC-2.bmp."},
                      broken_picture_case{"not_a_bitmap", text_file(), "Bitmap image is not valid."},
                      broken_picture_case{"cut_short", cut_short(), "Stream read error."}),
    [](const ::testing::TestParamInfo<broken_picture_case>& info) { return std::string(info.param.name); });

TEST_P(BrokenPictures, GiveTheErrorBoxFirstThenAnInertWindow) {
  create_form(GetParam().bytes);
  ASSERT_EQ(headless::application().error_boxes.size(), 1u);
  const headless::error_box& box = headless::application().error_boxes[0];
  EXPECT_EQ(box.text, GetParam().message);
  EXPECT_EQ(box.title, platform::Application->Title());
  EXPECT_FALSE(box.a_window_was_visible);

  // The window opens with an empty image of its designed size, and clicks do nothing.
  platform::Application->Run();
  EXPECT_EQ(window().caption, "Yamaha Electone HC-2");
  EXPECT_EQ(image().placement.content, (platform::rect{0, 0, 745, 900}));
  EXPECT_TRUE(Form1->Image1->Picture().Bitmap().Empty());
  EXPECT_EQ(controls.length(), 0);
  image().repainted.clear();
  image().click(500, 110);
  image().click(20, 20, {platform::ssShift});
  EXPECT_EQ(controls.length(), 0);
  EXPECT_TRUE(image().repainted.empty());
  EXPECT_EQ(image().picture_area(), platform::rect{});
  EXPECT_EQ(headless::application().error_boxes.size(), 1u);
}

}  // namespace
