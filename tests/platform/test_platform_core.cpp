// The platform core: checked arrays, colours, the shift state, and the canvas fill with its
// half-open edges and its clipping to the picture, with the tuned paths and with their plain
// twins, on 24-bit pictures and on pictures that are still indexed.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/checked_array.h"
#include "platform/core/fast_paths.h"
#include "platform/core/shift_state.h"
#include "platform/graphics/bitmap.h"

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
}

// Fills on an 8 x 6 picture: exactly the pixels left <= x < right, top <= y < bottom inside
// the picture change, and the canvas reports that clipped rectangle, or nothing.
TEST(CanvasFill, CoversHalfOpenRectanglesClippedToThePicture) {
  struct Case {
    const char* name;
    rect area;
    std::optional<rect> changed;
  };
  const Case cases[] = {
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
  for (const bool tuned : {true, false}) {
    platform::fast_paths::set_enabled(tuned);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tuned ? ", tuned paths" : ", plain twins"));
      platform::TBitmap picture;
      picture.SetSize(8, 6);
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
  platform::fast_paths::set_enabled(true);
}

// Every row width from 1 to 20 pixels at four different starts: the word-wise fill splits a row
// into words and pieces of four, two and one byte, and each split must end exactly at the
// rectangle's right edge.
TEST(CanvasFill, EveryWidthStopsAtTheRightEdge) {
  constexpr std::int32_t picture_width = 28;
  for (const bool tuned : {true, false}) {
    platform::fast_paths::set_enabled(tuned);
    for (std::int32_t left = 0; left < 4; ++left) {
      for (std::int32_t width = 1; width <= 20; ++width) {
        SCOPED_TRACE(testing::Message() << "left " << left << ", width " << width << (tuned ? ", tuned" : ", plain"));
        platform::TBitmap picture;
        picture.SetSize(picture_width, 2);
        picture.Canvas().Brush.Color = 0x123456;
        picture.Canvas().FillRect({left, 1, left + width, 2});
        for (std::int32_t x = 0; x < picture_width; ++x) {
          const bool inside = x >= left && x < left + width;
          ASSERT_EQ(picture.Pixel(x, 1), inside ? (platform::rgb{0x56, 0x34, 0x12}) : platform::rgb{}) << x;
          ASSERT_EQ(picture.Pixel(x, 0), platform::rgb{}) << x;
        }
      }
    }
  }
  platform::fast_paths::set_enabled(true);
}

// A fill before the conversion to 24 bits: the picture keeps its palette, and the filled pixels
// take the index of the entry nearest to the brush colour (the first of equally near ones), which
// the conversion then turns into that entry's colour.
TEST(CanvasFill, OnAnIndexedPictureUsesTheNearestPaletteEntry) {
  const std::vector<platform::TRGBQuad> palette = {
      {0, 0, 0, 0},        // 0: black
      {0, 0, 200, 0},      // 1: a dark red
      {250, 250, 250, 0},  // 2: near white
      {0, 0, 200, 0},      // 3: the same red again
  };
  struct Case {
    platform::TColor color;
    std::uint8_t index;
  };
  const Case cases[] = {{platform::clRed, 1}, {0x0000C8, 1}, {platform::clWhite, 2}, {0x101010, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << std::hex << c.color);
    platform::TBitmap picture;
    picture.Assign(5, 3, platform::pf8bit, platform::pixel_buffer(8 * 3, 3), palette);
    std::vector<rect> reports;
    picture.Canvas().OnChange = [&reports](const rect& area) { reports.push_back(area); };
    picture.Canvas().Brush.Color = c.color;
    picture.Canvas().FillRect({1, 1, 9, 2});

    ASSERT_EQ(picture.PixelFormat(), platform::pf8bit);
    ASSERT_EQ(reports, std::vector<rect>{(rect{1, 1, 5, 2})});
    for (std::int32_t y = 0; y < 3; ++y) {
      for (std::int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(picture.ScanLine(y)[x], y == 1 && x >= 1 ? c.index : 3) << x << "," << y;
      for (std::size_t byte = 5; byte < picture.BytesPerLine(); ++byte)
        EXPECT_EQ(picture.ScanLine(y)[byte], 3) << "padding of row " << y;
    }
    picture.SetPixelFormat(platform::pf24bit);
    const platform::TRGBQuad entry = palette[c.index];
    EXPECT_EQ(picture.Pixel(2, 1), (platform::rgb{entry.red, entry.green, entry.blue}));
    EXPECT_EQ(picture.Pixel(0, 1), (platform::rgb{200, 0, 0}));
  }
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
