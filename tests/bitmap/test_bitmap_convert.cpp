// The conversion of an indexed picture to 24 bits: every width from 1 to 40 pixels, so that
// each row's last pixel (stored apart from the others, so that nothing past the row is
// written) meets every amount of padding, with exact colours, zeroed row padding, and the
// colour black for indices beyond the palette. Then the changes of format that are refused.

#include <gtest/gtest.h>

#include <random>

#include "platform/core/exception.h"
#include "platform/graphics/bitmap.h"
#include "tests/black_picture.h"

namespace {

TEST(BitmapConversion, EveryWidthGivesExactColoursAndZeroPadding) {
  std::mt19937 random(7);
  std::vector<platform::TRGBQuad> palette;
  // Indices 200 to 255 lie beyond the palette. The entries' fourth bytes are not zero, as in
  // many files, and must never reach the picture.
  for (int i = 0; i < 200; ++i)
    palette.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                       static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() | 1)});

  for (std::int32_t width = 1; width <= 40; ++width) {
    SCOPED_TRACE(width);
    const std::int32_t height = 3;
    const std::size_t stride = platform::TBitmap::row_bytes(width, platform::pf8bit);
    platform::pixel_buffer indices(stride * height);
    for (auto& index : indices) index = static_cast<std::uint8_t>(random());

    platform::TBitmap picture;
    picture.Assign(width, height, platform::pf8bit, indices, palette);
    picture.SetPixelFormat(platform::pf24bit);
    ASSERT_EQ(picture.PixelFormat(), platform::pf24bit);
    ASSERT_EQ(picture.BytesPerLine(), (3 * static_cast<std::size_t>(width) + 3) / 4 * 4);

    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        const std::uint8_t index = indices[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
        const platform::TRGBQuad colour = index < palette.size() ? palette[index] : platform::TRGBQuad{};
        const std::uint8_t* pixel = picture.ScanLine(y) + 3 * x;
        ASSERT_EQ(pixel[0], colour.blue) << x << "," << y;
        ASSERT_EQ(pixel[1], colour.green) << x << "," << y;
        ASSERT_EQ(pixel[2], colour.red) << x << "," << y;
      }
      for (std::size_t byte = 3 * static_cast<std::size_t>(width); byte < picture.BytesPerLine(); ++byte)
        ASSERT_EQ(picture.ScanLine(y)[byte], 0) << "padding of row " << y;
    }
  }
}

// Only an indexed picture converts, and only to pf24bit; asking for the format a picture
// already has changes nothing.
TEST(BitmapConversion, OtherChangesOfFormatAreRefused) {
  platform::TBitmap picture;
  test_pictures::make_black_picture(picture, 2, 2);
  picture.SetPixelFormat(platform::pf24bit);
  EXPECT_EQ(picture.PixelFormat(), platform::pf24bit);
  EXPECT_THROW(picture.SetPixelFormat(platform::pf8bit), platform::Exception);
  EXPECT_EQ(picture.PixelFormat(), platform::pf24bit);

  picture.Assign(2, 1, platform::pf4bit, platform::pixel_buffer(4, 1), {{}, {1, 2, 3, 0}});
  picture.SetPixelFormat(platform::pf4bit);
  EXPECT_EQ(picture.PixelFormat(), platform::pf4bit);
  for (const platform::TPixelFormat target : {platform::pf1bit, platform::pf8bit}) {
    EXPECT_THROW(picture.SetPixelFormat(target), platform::Exception);
    EXPECT_EQ(picture.PixelFormat(), platform::pf4bit);
    EXPECT_EQ(picture.Pixel(1, 0), (platform::rgb{3, 2, 1}));
  }
}

}  // namespace
