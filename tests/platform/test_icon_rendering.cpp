// The icon's renderings: pixel repetition at whole multiples of the drawing, and at other sizes
// an area average that weights colours by their opacity, checked on a tiny drawing whose every
// pixel can be worked out by hand, and on the program's own icon.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "panelview/resources/panelview_icon.h"
#include "platform/graphics/icon_rendering.h"

namespace {

using platform::rgba;

// 2 x 2: red, see-through / blue, white.
constexpr platform::icon_colour tiny_colours[] = {
    {' ', {9, 9, 9}, true}, {'r', {255, 0, 0}}, {'b', {0, 0, 255}}, {'w', {255, 255, 255}}};
constexpr auto tiny_icon = platform::make_icon<2, 2>(tiny_colours, {"r ", "bw"});

constexpr rgba red{255, 0, 0, 255};
constexpr rgba blue{0, 0, 255, 255};
constexpr rgba white{255, 255, 255, 255};
constexpr rgba clear{0, 0, 0, 0};

rgba drawn(std::int32_t x, std::int32_t y) {
  const platform::icon_colour& entry = panelview::main_icon.picture().at(x, y);
  if (entry.transparent) return clear;
  return {entry.colour.red, entry.colour.green, entry.colour.blue, 255};
}

TEST(IconRendering, WholeMultiplesRepeatEachPixelOfTheDrawing) {
  const auto icon = panelview::main_icon.picture();
  for (const std::int32_t size : {32, 64, 128, 256}) {
    const platform::icon_rendering rendering = platform::render_icon(icon, size);
    ASSERT_EQ(rendering.size, size);
    ASSERT_EQ(rendering.pixels.size(), static_cast<std::size_t>(size * size));
    const std::int32_t step = size / 32;
    for (std::int32_t y = 0; y < size; ++y)
      for (std::int32_t x = 0; x < size; ++x)
        ASSERT_EQ(rendering.at(x, y), drawn(x / step, y / step)) << size << " at " << x << "," << y;
  }
  // The see-through corner stays see-through, whatever colour its palette entry names.
  EXPECT_EQ(platform::render_icon(tiny_icon.picture(), 4).at(3, 0), clear);
}

TEST(IconRendering, OtherSizesAverageTheCoveredAreaWithoutDarkeningEdges) {
  // At 3 x 3 each pixel covers 2/3 x 2/3 of a drawing pixel.
  const platform::icon_rendering rendering = platform::render_icon(tiny_icon.picture(), 3);
  struct pixel_case {
    std::int32_t x, y;
    rgba colour;
  };
  const pixel_case cases[] = {
      {0, 0, red},                   // inside red alone
      {2, 0, clear},                 // inside the see-through pixel alone
      {1, 0, {255, 0, 0, 128}},      // half red, half see-through: red, half opaque
      {0, 1, {128, 0, 128, 255}},    // half red, half blue
      {1, 1, {170, 85, 170, 191}},   // a quarter of each: three colours averaged, 3/4 opaque
      {2, 1, {255, 255, 255, 128}},  // half white, half see-through
      {0, 2, blue},
      {1, 2, {128, 128, 255, 255}},  // half blue, half white
      {2, 2, white},
  };
  for (const pixel_case& pixel : cases)
    EXPECT_EQ(rendering.at(pixel.x, pixel.y), pixel.colour) << pixel.x << "," << pixel.y;
  // Shrunk to one pixel: the average of all four.
  EXPECT_EQ(platform::render_icon(tiny_icon.picture(), 1).at(0, 0), (rgba{170, 85, 170, 191}));
}

// 16 and 48 pixels of the program's icon: a pixel over one colour of the drawing keeps it
// exactly, the see-through border stays see-through, and the coverage of the whole icon is
// that of the drawing.
TEST(IconRendering, SixteenAndFortyEightPixelsOfTheProgramIcon) {
  const auto icon = panelview::main_icon.picture();
  std::uint64_t drawing_coverage = 0;
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 32; ++x) drawing_coverage += drawn(x, y).alpha;

  for (const std::int32_t size : {16, 48}) {
    const platform::icon_rendering rendering = platform::render_icon(icon, size);
    ASSERT_EQ(rendering.pixels.size(), static_cast<std::size_t>(size * size));
    std::uint64_t coverage = 0;
    int uniform_pixels = 0;
    for (std::int32_t y = 0; y < size; ++y) {
      for (std::int32_t x = 0; x < size; ++x) {
        coverage += rendering.at(x, y).alpha;
        // The drawing pixels that this pixel overlaps.
        const std::int32_t first_x = x * 32 / size, last_x = ((x + 1) * 32 - 1) / size;
        const std::int32_t first_y = y * 32 / size, last_y = ((y + 1) * 32 - 1) / size;
        bool uniform = true;
        for (std::int32_t row = first_y; row <= last_y; ++row)
          for (std::int32_t column = first_x; column <= last_x; ++column)
            uniform = uniform && drawn(column, row) == drawn(first_x, first_y);
        if (uniform) {
          ++uniform_pixels;
          EXPECT_EQ(rendering.at(x, y), drawn(first_x, first_y)) << size << " at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(uniform_pixels, size * size / 4) << size;
    EXPECT_EQ(rendering.at(0, 0), clear) << size;
    EXPECT_EQ(rendering.at(size - 1, size - 1), clear) << size;
    // Rounding moves each pixel's alpha by at most half a step.
    const double scale = static_cast<double>(size * size) / (32.0 * 32.0);
    EXPECT_NEAR(static_cast<double>(coverage), static_cast<double>(drawing_coverage) * scale, size * size / 2.0)
        << size;
  }
}

TEST(IconRendering, SizesOutsideTheRangeAreRefused) {
  for (const std::int32_t size : {0, -1, platform::largest_icon_size + 1})
    EXPECT_THROW(platform::render_icon(tiny_icon.picture(), size), std::invalid_argument) << size;
  EXPECT_NO_THROW(platform::render_icon(tiny_icon.picture(), platform::largest_icon_size));
}

}  // namespace
