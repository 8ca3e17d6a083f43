// The panel's own form, TForm1, on the headless backend: what its description asks of the
// window, the start with a good picture, the road of presses and releases through muis_neer
// and muis_op to the panel rules, and the error box and inert window for a picture that cannot
// be loaded. What only a real window can show is tested on Qt in tests/window.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "panelview/Unit1.h"
#include "panelview/Unit1_form.h"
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
    EXPECT_TRUE(window().tracking[index]) << index;
    window().scroll(bar, platform::backend::scroll_action::step, 100, now);
    EXPECT_EQ(window().scrolled[index], 0) << index;
    EXPECT_TRUE(window().frames_wanted) << index;
    window().frame(now + std::chrono::seconds(1));
    EXPECT_EQ(window().scrolled[index], 100) << index;
  }
  // starten: double buffering, the picture in 24 bits, the image sized to it at the origin.
  EXPECT_TRUE(window().double_buffered);
  EXPECT_EQ(Form1->Image1->Picture().Bitmap().PixelFormat(), platform::pf24bit);
  EXPECT_EQ(image().bounds, (platform::rect{0, 0, picture_width, picture_height}));
  EXPECT_EQ(window().content, (headless::Window::size{picture_width, picture_height}));
  EXPECT_GE(image().repainted_whole, 1);
  EXPECT_TRUE(headless::application().error_boxes.empty());
  ASSERT_EQ(controls.length(), 124);
  EXPECT_EQ(lamp(4), ground);
  const auto [x, y] = centre(controls[4].button);
  EXPECT_EQ(Form1->Image1->Picture().Bitmap().Pixel(x, y), grey);
}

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

struct broken_picture {
  const char* name;
  std::optional<std::vector<std::uint8_t>> bytes;
  const char* message;

  // The case's name where GoogleTest shows a parameter.
  friend void PrintTo(const broken_picture& c, std::ostream* out) { *out << c.name; }
};

class BrokenPictures : public PanelForm, public ::testing::WithParamInterface<broken_picture> {};

std::vector<std::uint8_t> text_file() {
  const std::string text = "This is a text file, not a picture.\n";
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> cut_short() {
  std::vector<std::uint8_t> bytes = good_picture();
  bytes.resize(bytes.size() / 2);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(PanelForm, BrokenPictures,
                         ::testing::Values(broken_picture{"missing", std::nullopt, "Cannot open file HC-2.bmp."},
                                           broken_picture{"not_a_bitmap", text_file(), "Bitmap image is not valid."},
                                           broken_picture{"cut_short", cut_short(), "Stream read error."}),
                         [](const ::testing::TestParamInfo<broken_picture>& info) {
                           return std::string(info.param.name);
                         });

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
  EXPECT_EQ(image().bounds, (platform::rect{0, 0, 745, 900}));
  EXPECT_TRUE(Form1->Image1->Picture().Bitmap().Empty());
  EXPECT_EQ(controls.length(), 0);
  image().click(500, 110);
  image().click(20, 20, {platform::ssShift});
  EXPECT_EQ(controls.length(), 0);
  EXPECT_TRUE(image().repainted.empty());
  EXPECT_EQ(headless::application().error_boxes.size(), 1u);
}

}  // namespace
