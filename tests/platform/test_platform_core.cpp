// The platform core: checked arrays, colours, the shift state, and the canvas fill with its
// half-open edges and its clipping to the picture, on 24-bit pictures, and on pictures that
// are still indexed, which it leaves alone.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/checked_array.h"
#include "platform/core/shift_state.h"
#include "platform/graphics/bitmap.h"
#include "tests/black_picture.h"

namespace {

using platform::rect;

TEST(DynamicArray, EveryIndexOutsideTheArrayIsARangeError) {
  platform::DynamicArray<int> array;
  EXPECT_THROW(array[0], platform::ERangeError);
  array.set_length(3);
  EXPECT_EQ(array.high(), 2);
  EXPECT_EQ(array[2], 0);
  for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{3}, std::int64_t{INT_MIN}, INT64_MAX})
    EXPECT_THROW(array[index], platform::ERangeError) << index;
  array.set_length(-5);
  EXPECT_EQ(array.length(), 0);
}

TEST(CheckedAt, ConstantTables) {
  constexpr std::array<int, 3> table = {7, 8, 9};
  EXPECT_EQ(platform::checked_at(table, 2), 9);
  EXPECT_THROW(platform::checked_at(table, 3), platform::ERangeError);
  EXPECT_THROW(platform::checked_at(table, -1), platform::ERangeError);
}

TEST(Colors, RgbOfThePanelColours) {
  EXPECT_EQ(platform::to_rgb(platform::clRed), (platform::rgb{255, 0, 0}));
  EXPECT_EQ(platform::to_rgb(platform::clWhite), (platform::rgb{255, 255, 255}));
  EXPECT_EQ(platform::to_rgb(platform::clGray), (platform::rgb{128, 128, 128}));
  EXPECT_TRUE(platform::is_system_color(platform::clBtnFace));
  EXPECT_FALSE(platform::is_system_color(platform::clGray));
}

TEST(ShiftState, IsASet) {
  const platform::TShiftState shift{platform::ssShift, platform::ssDouble};
  EXPECT_TRUE(shift.contains(platform::ssShift));
  EXPECT_TRUE(shift.contains(platform::ssDouble));
  EXPECT_FALSE(shift.contains(platform::ssCtrl));
  EXPECT_EQ(shift, (platform::TShiftState{platform::ssDouble, platform::ssShift}));
  EXPECT_NE(shift, (platform::TShiftState{platform::ssDouble}));
  EXPECT_FALSE(platform::TShiftState{}.contains(platform::ssShift));
}

// Fills on an 8 x 6 picture: exactly the pixels left <= x < right, top <= y < bottom inside
// the picture change, and the canvas reports that clipped rectangle, or nothing.
TEST(CanvasFill, CoversHalfOpenRectanglesClippedToThePicture) {
  struct fill_case {
    const char* name;
    rect area;
    std::optional<rect> changed;
  };
  const fill_case cases[] = {
      {"inside", {1, 1, 4, 3}, rect{1, 1, 4, 3}},
      {"one pixel", {7, 5, 8, 6}, rect{7, 5, 8, 6}},
      {"whole picture", {0, 0, 8, 6}, rect{0, 0, 8, 6}},
      {"over the left and top", {-3, -2, 2, 1}, rect{0, 0, 2, 1}},
      {"over the right and bottom", {6, 4, 20, 30}, rect{6, 4, 8, 6}},
      {"far beyond every side", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, rect{0, 0, 8, 6}},
      {"wholly right of it", {8, 0, 12, 6}, std::nullopt},
      {"wholly below it", {0, 6, 8, 9}, std::nullopt},
      {"wholly left of it", {-5, 0, 0, 6}, std::nullopt},
      {"empty", {3, 3, 3, 5}, std::nullopt},
      {"inverted", {5, 4, 2, 1}, std::nullopt},
  };
  for (const fill_case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TBitmap picture;
    test_pictures::make_black_picture(picture, 8, 6);
    std::vector<rect> reports;
    picture.Canvas().OnChange = [&reports](const rect& area) { reports.push_back(area); };
    picture.Canvas().Brush.Color = platform::clRed;
    picture.Canvas().FillRect(c.area);

    if (c.changed) {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0], *c.changed);
    } else {
      EXPECT_TRUE(reports.empty());
    }
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::int32_t x = 0; x < 8; ++x) {
        const bool inside =
            c.changed && x >= c.changed->left && x < c.changed->right && y >= c.changed->top && y < c.changed->bottom;
        const platform::rgb expected = inside ? platform::rgb{255, 0, 0} : platform::rgb{0, 0, 0};
        EXPECT_EQ(picture.Pixel(x, y), expected) << x << "," << y;
      }
    // Row padding past the last pixel is never written.
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::size_t byte = 8 * 3; byte < picture.BytesPerLine(); ++byte) EXPECT_EQ(picture.ScanLine(y)[byte], 0);
  }
}

// A picture that is still indexed holds one byte a pixel, where a 24-bit fill would write
// three: the fill leaves it alone and reports nothing.
TEST(CanvasFill, OnAnIndexedPictureChangesNothing) {
  platform::TBitmap picture;
  picture.Assign(5, 3, platform::pf8bit, platform::pixel_buffer(8 * 3, 3), {{}, {}, {}, {0, 0, 200, 0}});
  bool reported = false;
  picture.Canvas().OnChange = [&reported](const rect&) { reported = true; };
  picture.Canvas().Brush.Color = platform::clRed;
  picture.Canvas().FillRect({0, 0, 5, 3});

  EXPECT_FALSE(reported);
  EXPECT_EQ(picture.PixelFormat(), platform::pf8bit);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::size_t byte = 0; byte < picture.BytesPerLine(); ++byte)
      EXPECT_EQ(picture.ScanLine(y)[byte], 3) << byte << "," << y;
}

TEST(CanvasFill, OnAnEmptyPictureDoesNothing) {
  platform::TBitmap picture;
  bool reported = false;
  picture.Canvas().OnChange = [&reported](const rect&) { reported = true; };
  picture.Canvas().FillRect({0, 0, 10, 10});
  EXPECT_FALSE(reported);
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
