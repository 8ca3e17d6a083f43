#pragma once
// A 1562 x 1037 picture of one known colour with the panel started on it, recording every
// rectangle the rules fill, plus helpers to press and release over a control and to read a
// lamp back from the pixels.

#include <gtest/gtest.h>

#include <vector>

#include "panelview/Unit1.h"
#include "platform/graphics/bitmap.h"
#include "tests/black_picture.h"

namespace panel_test {

// A colour that no rule paints, so that untouched pixels are recognisable.
inline constexpr platform::TColor background = 0x46280A;
inline constexpr platform::rgb background_rgb = platform::to_rgb(background);
inline constexpr platform::rgb red = platform::to_rgb(platform::clRed);
inline constexpr platform::rgb white = platform::to_rgb(platform::clWhite);
inline constexpr platform::rgb grey = platform::to_rgb(platform::clGray);

// What a lamp shows: the picture's own pixels, a red or a white fill, or something else.
enum class lamp_look { pristine, red, white, mixed };

class PanelTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t picture_width = 1562;
  static constexpr std::int32_t picture_height = 1037;

  void SetUp() override {
    test_pictures::make_black_picture(picture, picture_width, picture_height);
    picture.Canvas().Brush.Color = background;
    picture.Canvas().FillRect({0, 0, picture_width, picture_height});
    picture.Canvas().OnChange = [this](const platform::rect& area) { fills.push_back(area); };
    Unit1::start_up(picture.Canvas());
    fills.clear();
  }
  void TearDown() override { Unit1::finalize(); }

  // The centre of control i's button.
  static std::pair<std::int32_t, std::int32_t> centre(std::int32_t i) {
    const platform::rect& b = Unit1::controls[i].button;
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  }
  void press(std::int32_t i, platform::TShiftState shift = {}) {
    const auto [x, y] = centre(i);
    Unit1::press(x, y, shift);
  }
  void release(std::int32_t i, platform::TShiftState shift = {}) {
    const auto [x, y] = centre(i);
    Unit1::release(x, y, shift);
  }

  // Reads the fill area (right column and bottom row left out) of `area`.
  lamp_look look_of(const platform::rect& area) const {
    const platform::rgb first = picture.Pixel(area.left, area.top);
    for (std::int32_t y = area.top; y < area.bottom; ++y)
      for (std::int32_t x = area.left; x < area.right; ++x)
        if (!(picture.Pixel(x, y) == first)) return lamp_look::mixed;
    if (first == background_rgb) return lamp_look::pristine;
    if (first == red) return lamp_look::red;
    if (first == white) return lamp_look::white;
    return lamp_look::mixed;
  }
  lamp_look lamp_of(std::int32_t i) const { return look_of(Unit1::controls[i].lamp); }

  platform::TBitmap picture;
  std::vector<platform::rect> fills;
};

}  // namespace panel_test
