// The mapping between device pixels and picture pixels, at every zoom of the ladder on
// screens of several scales: at the natural size it hits and draws as a window system that
// rounds the pointer's position does; where device pixels per picture pixel are whole, each
// picture pixel is a solid square; elsewhere no edge blurs over more than one device pixel; a
// device pixel hits the picture pixel whose colour dominates it; and the device pixels that a
// picture area spans are exactly those whose colour comes from it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/picture_mapping.h"
#include "platform/forms/zoom_ladder.h"
#include "platform/graphics/bitmap.h"
#include "tests/black_picture.h"

namespace {

using platform::picture_mapping;

constexpr double ratios[] = {1.0, 1.25, 1.5, 2.0};

std::string name_of(const picture_mapping& mapping) {
  return "ratio " + std::to_string(mapping.ratio()) + "/960, zoom " + std::to_string(mapping.zoom()) + " %";
}

// Every mapping of the ladder on every ratio above.
std::vector<picture_mapping> every_mapping() {
  std::vector<picture_mapping> mappings;
  for (const double ratio : ratios)
    for (const std::int32_t zoom : platform::zoom_levels)
      mappings.emplace_back(picture_mapping::ratio_units(ratio), zoom);
  return mappings;
}

// A picture of `width` x `height` whose every pixel has a colour of its own.
void make_distinct_picture(platform::TBitmap& picture, std::int32_t width, std::int32_t height) {
  test_pictures::make_black_picture(picture, width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.ScanLine(y) + 3 * x;
      pixel[0] = static_cast<std::uint8_t>(40 + 50 * x);   // blue
      pixel[1] = static_cast<std::uint8_t>(200 - 60 * y);  // green
      pixel[2] = static_cast<std::uint8_t>(17 * (x + y));  // red
    }
}

std::uint32_t colour_of(const platform::TBitmap& picture, std::int32_t x, std::int32_t y) {
  const platform::rgb c = picture.Pixel(x, y);
  return 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
}

TEST(PictureMapping, TheNaturalSizeHitsThePixelNearestToTheWindowSystemsPosition) {
  // A window system that scales by s hands in the pointer at d / s of its own pixels and
  // rounds it to the nearest whole one: picture pixel round(d / s), and that pixel is drawn
  // there. At s = 1 that is device pixel d itself.
  for (const double ratio : ratios) {
    const picture_mapping mapping(picture_mapping::ratio_units(ratio), platform::natural_zoom);
    SCOPED_TRACE(name_of(mapping));
    EXPECT_EQ(mapping.one_to_one(), ratio == 1.0);
    for (std::int64_t device = 0; device < 4000; ++device)
      ASSERT_EQ(mapping.picture_at(device), static_cast<std::int64_t>(std::floor(device / ratio + 0.5))) << device;
    EXPECT_EQ(mapping.device_size(1562), static_cast<std::int64_t>(std::ceil(1562 * ratio)));
  }
}

TEST(PictureMapping, AWholeScaleDrawsEachPicturepixelAsASolidSquare) {
  platform::TBitmap picture;
  make_distinct_picture(picture, 4, 3);
  platform::render_scratch scratch;
  int whole = 0;
  for (const picture_mapping& mapping : every_mapping()) {
    if (!mapping.whole()) continue;
    ++whole;
    SCOPED_TRACE(name_of(mapping));
    const auto k = static_cast<std::int32_t>(std::lround(mapping.scale()));
    // From a device pixel inside the picture, so that the shift of the natural size on a
    // screen of ratio 2 (one device pixel) shows too.
    const platform::rect area{1, 1, 4 * k - 1, 3 * k - 1};
    const std::int32_t width = area.right - area.left;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * (area.bottom - area.top));
    platform::render_picture(picture, mapping, area, pixels.data(), width, scratch);
    // At the natural size the picture stands (k - 1) / 2 device pixels up and left, by the
    // rule of a window system that rounds: device pixel x shows floor((2x + k) / 2k).
    const auto at = [&](std::int32_t x) {
      return mapping.zoom() == platform::natural_zoom ? (2 * x + k) / (2 * k) : x / k;
    };
    for (std::int32_t y = area.top; y < area.bottom; ++y)
      for (std::int32_t x = area.left; x < area.right; ++x) {
        ASSERT_EQ(pixels[static_cast<std::size_t>(y - area.top) * width + (x - area.left)],
                  colour_of(picture, std::min(at(x), 3), std::min(at(y), 2)))
            << x << "," << y;
        ASSERT_EQ(mapping.picture_at(x), at(x)) << x;
      }
  }
  EXPECT_GE(whole, 12);  // 100 % to 800 % on ratio 1, 200 % on 1.5, ...
}

TEST(PictureMapping, ElsewhereAnEdgeBlendsAtMostOneDevicePixelAndTheHitPixelDominates) {
  // Three black picture pixels, then three white: along the row every device pixel is black
  // or white, except at most one between them, which blends the two; a device pixel hits the
  // one that makes up at least half of it.
  platform::TBitmap picture;
  test_pictures::make_black_picture(picture, 6, 1);
  for (int byte = 9; byte < 18; ++byte) picture.ScanLine(0)[byte] = 255;
  platform::render_scratch scratch;
  for (const picture_mapping& mapping : every_mapping()) {
    if (mapping.whole() || mapping.zoom() == platform::natural_zoom) continue;
    SCOPED_TRACE(name_of(mapping));
    const auto width = static_cast<std::int32_t>(mapping.device_size(6));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    platform::render_picture(picture, mapping, {0, 0, width, 1}, row.data(), width, scratch);
    int blended = 0;
    for (std::int32_t x = 0; x < width; ++x) {
      if (mapping.picture_at(x) > 5) continue;  // its centre lies beyond the picture
      const std::uint32_t level = row[static_cast<std::size_t>(x)] & 0xFF;
      if (level != 0 && level != 255) ++blended;
      // A level of 128 or more is white's half or more: the device pixel's centre lies in it.
      ASSERT_EQ(mapping.picture_at(x) >= 3, level >= 128) << x << " at level " << level;
    }
    EXPECT_LE(blended, 1);
  }
}

TEST(PictureMapping, BelowTheNaturalSizeAReductionAveragesThePixelsItCovers) {
  platform::TBitmap picture;
  make_distinct_picture(picture, 4, 1);
  platform::render_scratch scratch;
  const picture_mapping half(picture_mapping::ratio_unit, 50);
  std::uint32_t row[2];
  platform::render_picture(picture, half, {0, 0, 2, 1}, row, 2, scratch);
  for (int x = 0; x < 2; ++x) {
    const platform::rgb a = picture.Pixel(2 * x, 0), b = picture.Pixel(2 * x + 1, 0);
    const auto average = [](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint32_t>((p + q + 1) / 2); };
    EXPECT_EQ(row[x],
              0xFF000000u | average(a.red, b.red) << 16 | average(a.green, b.green) << 8 | average(a.blue, b.blue))
        << x;
  }
}

TEST(PictureMapping, APictureAreaSpansExactlyTheDevicePixelsItsColoursReach) {
  // Each inner picture pixel in turn is made white on black; the device pixels it reaches are
  // those that render anything but black, and device_span must name exactly them: no repaint
  // may miss one, and none reaches further. (The black edges keep a device pixel beyond the
  // picture, which takes its edge's colour, out of it.)
  constexpr std::int32_t length = 7;
  platform::render_scratch scratch;
  for (const picture_mapping& mapping : every_mapping()) {
    SCOPED_TRACE(name_of(mapping));
    const auto [begin, end] = mapping.device_span(0, length);
    const auto from = static_cast<std::int32_t>(begin) - 2, width = static_cast<std::int32_t>(end - begin) + 4;
    for (std::int32_t lit = 1; lit + 1 < length; ++lit) {
      platform::TBitmap picture;
      test_pictures::make_black_picture(picture, length, 1);
      picture.ScanLine(0)[3 * lit] = 255;
      std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
      platform::render_picture(picture, mapping, {from, 0, from + width, 1}, row.data(), width, scratch);
      std::int64_t first = -1, last = -1;
      for (std::int32_t x = 0; x < width; ++x) {
        if ((row[static_cast<std::size_t>(x)] & 0xFF) == 0) continue;
        if (first < 0) first = from + x;
        last = from + x;
      }
      ASSERT_GE(first, from) << "picture pixel " << lit << " is drawn nowhere";
      EXPECT_EQ(mapping.device_span(lit, lit + 1), std::pair(first, last + 1)) << "picture pixel " << lit;
    }
    EXPECT_EQ(mapping.device_span(3, 3).first, mapping.device_span(3, 3).second);  // nothing spans nothing
  }
}

TEST(PictureMapping, TheRatioIsCountedInWholeUnits) {
  EXPECT_EQ(picture_mapping::ratio_units(1.5), 1440);
  EXPECT_EQ(picture_mapping::ratio_units(1.25), 1200);
  EXPECT_EQ(picture_mapping::ratio_units(4.0 / 3.0), 1280);
  // What no window system reports counts as 1; there is always at least one unit.
  EXPECT_EQ(picture_mapping::ratio_units(0), picture_mapping::ratio_unit);
  EXPECT_EQ(picture_mapping::ratio_units(-2), picture_mapping::ratio_unit);
  EXPECT_EQ(picture_mapping::ratio_units(std::nan("")), picture_mapping::ratio_unit);
  EXPECT_EQ(picture_mapping::ratio_units(1e-9), 1);
}

}  // namespace
