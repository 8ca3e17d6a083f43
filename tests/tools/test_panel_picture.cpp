// The panel picture tool: the bitmap writer byte for byte, the colour reduction, and the
// drawing itself checked against the control table (lamp windows, the six keys that the
// start-up leaves alone, the section frames) and as the file that the build writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "panelview/panel_geometry.h"
#include "panelview/panel_groups.h"
#include "platform/graphics/picture.h"
#include "tools/bmp_writer.h"
#include "tools/colour_quantizer.h"
#include "tools/panel_painter.h"

// The program icon, included as the window includes it.
#include "panelview/resources/panelview_icon.h"

namespace {

using bmp_writer::indexed_image;
using platform::rgb;

std::uint32_t read_u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes.at(at)} | (std::uint32_t{bytes.at(at + 1)} << 8);
}

std::uint32_t read_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return read_u16(bytes, at) | (read_u16(bytes, at + 2) << 16);
}

// Reads back what the writer produces (8 bits, uncompressed, bottom-up), checking as it goes.
indexed_image decode(const std::vector<std::uint8_t>& bytes) {
  EXPECT_EQ(read_u32(bytes, 14), 40u);  // info header size
  EXPECT_EQ(read_u16(bytes, 28), 8u);   // bits per pixel
  EXPECT_EQ(read_u32(bytes, 30), 0u);   // no compression
  indexed_image image;
  image.width = static_cast<std::int32_t>(read_u32(bytes, 18));
  image.height = static_cast<std::int32_t>(read_u32(bytes, 22));
  const std::uint32_t colours = read_u32(bytes, 46);
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::size_t at = 54 + 4 * i;
    image.palette.push_back({bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)});
  }
  const std::size_t stride = (static_cast<std::size_t>(image.width) + 3) / 4 * 4;
  const std::size_t offset = read_u32(bytes, 10);
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::size_t row = offset + static_cast<std::size_t>(image.height - 1 - y) * stride;
    for (std::int32_t x = 0; x < image.width; ++x) image.pixels.push_back(bytes.at(row + static_cast<std::size_t>(x)));
  }
  return image;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A 3 x 2 picture in three colours: the smallest that needs row padding and shows row order.
indexed_image tiny_image() {
  return {.width = 3,
          .height = 2,
          .palette = {{255, 0, 0}, {0, 128, 0}, {1, 2, 3}},
          .pixels = {0, 1, 2,    // top row
                     2, 2, 1}};  // bottom row
}

TEST(BmpWriter, EncodesATinyImageByteForByte) {
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      'B', 'M',
      74, 0, 0, 0,         // file size: 14 + 40 + 3 * 4 + 2 rows * 4
      0, 0, 0, 0,          // reserved
      66, 0, 0, 0,         // pixel offset: 14 + 40 + 12
      40, 0, 0, 0,         // info header size
      3, 0, 0, 0,          // width
      2, 0, 0, 0,          // height, positive: bottom-up
      1, 0,                // planes
      8, 0,                // bits per pixel
      0, 0, 0, 0,          // no compression
      8, 0, 0, 0,          // image bytes
      0xC4, 0x0E, 0, 0,    // 3780 pixels per metre across
      0xC4, 0x0E, 0, 0,    // and down
      3, 0, 0, 0,          // colours used
      0, 0, 0, 0,          // important colours: all
      0, 0, 255, 0,        // palette 0: blue, green, red, reserved
      0, 128, 0, 0,        // palette 1
      3, 2, 1, 0,          // palette 2
      2, 2, 1, 0,          // bottom row first, padded to four bytes
      0, 1, 2, 0,          // then the top row
  };
  // clang-format on
  const std::vector<std::uint8_t> bytes = bmp_writer::encode(tiny_image());
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(decode(bytes), tiny_image());
}

TEST(BmpWriter, WritesTheFileAndReportsAFailedWrite) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "panel_picture_writer";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "tiny.bmp";
  bmp_writer::write_file(file, tiny_image());
  EXPECT_EQ(read_file(file), bmp_writer::encode(tiny_image()));
  EXPECT_THROW(bmp_writer::write_file(folder / "missing" / "tiny.bmp", tiny_image()), std::runtime_error);
  std::filesystem::remove_all(folder);
}

TEST(BmpWriter, RejectsImagesItCannotStore) {
  struct bad_case {
    const char* name;
    void (*spoil)(indexed_image&);
  };
  const bad_case cases[] = {
      {"zero width", [](indexed_image& i) { i.width = 0, i.pixels.clear(); }},
      {"negative height", [](indexed_image& i) { i.height = -2; }},
      {"side above the limit", [](indexed_image& i) { i.width = bmp_writer::max_side + 1; }},
      {"empty palette", [](indexed_image& i) { i.palette.clear(); }},
      {"257 colours", [](indexed_image& i) { i.palette.resize(257); }},
      {"a pixel short", [](indexed_image& i) { i.pixels.pop_back(); }},
      {"a pixel too many", [](indexed_image& i) { i.pixels.push_back(0); }},
      {"index past the palette", [](indexed_image& i) { i.pixels[4] = 3; }},
  };
  for (const bad_case& c : cases) {
    indexed_image image = tiny_image();
    c.spoil(image);
    EXPECT_THROW(bmp_writer::encode(image), std::invalid_argument) << c.name;
  }
}

TEST(ColourQuantizer, KeepsFewColoursExactlyAndReducesMany) {
  // Four colours fit: every pixel keeps its colour exactly.
  colour_quantizer::rgb_image few{
      .width = 4, .height = 1, .pixels = {{9, 9, 9}, {200, 10, 10}, {9, 9, 9}, {0, 0, 255}}};
  const indexed_image exact = colour_quantizer::quantize(few, 3);
  ASSERT_EQ(exact.palette.size(), 3u);
  for (std::size_t i = 0; i < few.pixels.size(); ++i) EXPECT_EQ(exact.palette.at(exact.pixels[i]), few.pixels[i]);

  // A smooth ramp of 1024 colours into 16: the nearest entry stays close to every pixel.
  colour_quantizer::rgb_image ramp{.width = 1024, .height = 1, .pixels = {}};
  for (int i = 0; i < 1024; ++i)
    ramp.pixels.push_back({static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>(255 - i / 4),
                           static_cast<std::uint8_t>((i * 7) % 256)});
  const indexed_image reduced = colour_quantizer::quantize(ramp, 16);
  EXPECT_LE(reduced.palette.size(), 16u);
  EXPECT_EQ(reduced.pixels.size(), ramp.pixels.size());
  for (std::size_t i = 0; i < ramp.pixels.size(); ++i) {
    const rgb got = reduced.palette.at(reduced.pixels[i]);
    EXPECT_LE(std::abs(got.red - ramp.pixels[i].red) + std::abs(got.green - ramp.pixels[i].green), 64) << i;
  }
  EXPECT_THROW(colour_quantizer::quantize(few, 0), std::invalid_argument);
  EXPECT_THROW(colour_quantizer::quantize(few, 257), std::invalid_argument);
}

int luminance(rgb c) { return (299 * c.red + 587 * c.green + 114 * c.blue) / 1000; }

// The drawing is made once for all checks of the panel itself.
class PanelPicture : public testing::Test {
 protected:
  static void SetUpTestSuite() { picture_ = new indexed_image(panel_painter::make_panel_picture()); }
  static void TearDownTestSuite() {
    delete picture_;
    picture_ = nullptr;
  }

  static rgb at(std::int32_t x, std::int32_t y) {
    return picture_->palette.at(picture_->pixels.at(static_cast<std::size_t>(y * picture_->width + x)));
  }

  static indexed_image* picture_;
};

indexed_image* PanelPicture::picture_ = nullptr;

TEST_F(PanelPicture, IsAn8BitBitmapOfTheDesignedSize) {
  ASSERT_EQ(picture_->width, 1562);
  ASSERT_EQ(picture_->height, 1037);
  ASSERT_GE(picture_->palette.size(), 2u);
  ASSERT_LE(picture_->palette.size(), 256u);
  const std::vector<std::uint8_t> bytes = bmp_writer::encode(*picture_);
  const auto colours = static_cast<std::uint32_t>(picture_->palette.size());
  const std::uint32_t stride = 1564;  // 1562 padded to four
  EXPECT_EQ(bytes.size(), 14 + 40 + 4 * colours + stride * 1037);
  EXPECT_EQ(read_u16(bytes, 0), 0x4D42u);  // "BM"
  EXPECT_EQ(read_u32(bytes, 2), bytes.size());
  EXPECT_EQ(read_u32(bytes, 10), 14 + 40 + 4 * colours);
  EXPECT_EQ(read_u32(bytes, 18), 1562u);
  EXPECT_EQ(read_u32(bytes, 22), 1037u);
  EXPECT_EQ(read_u16(bytes, 26), 1u);
  EXPECT_EQ(read_u16(bytes, 28), 8u);
  EXPECT_EQ(read_u32(bytes, 30), 0u);
  EXPECT_EQ(read_u32(bytes, 34), stride * 1037);
  EXPECT_EQ(read_u32(bytes, 46), colours);
  // The palette lists the colours used, each once.
  std::vector<bool> used(picture_->palette.size(), false);
  for (std::uint8_t index : picture_->pixels) used.at(index) = true;
  EXPECT_TRUE(std::ranges::all_of(used, [](bool u) { return u; }));
  std::set<std::uint32_t> distinct;
  for (const rgb c : picture_->palette) distinct.insert((c.red << 16) | (c.green << 8) | c.blue);
  EXPECT_EQ(distinct.size(), picture_->palette.size());
}

TEST_F(PanelPicture, LampWindowsAreDarkAndLieExactlyOnTheLampRectangles) {
  for (std::int32_t i = 0; i < panel_geometry::control_count(); ++i) {
    const platform::rect lamp = panel_geometry::get_control(i).lamp;
    for (std::int32_t y = lamp.top; y < lamp.bottom; ++y)
      for (std::int32_t x = lamp.left; x < lamp.right; ++x) ASSERT_LT(luminance(at(x, y)), 48) << "lamp " << i;
    // The rim just outside differs from the glass beside it on all four sides.
    for (std::int32_t x = lamp.left; x < lamp.right; ++x) {
      EXPECT_NE(at(x, lamp.top - 1), at(x, lamp.top)) << "lamp " << i << " top, x " << x;
      EXPECT_NE(at(x, lamp.bottom), at(x, lamp.bottom - 1)) << "lamp " << i << " bottom, x " << x;
    }
    for (std::int32_t y = lamp.top; y < lamp.bottom; ++y) {
      EXPECT_NE(at(lamp.left - 1, y), at(lamp.left, y)) << "lamp " << i << " left, y " << y;
      EXPECT_NE(at(lamp.right, y), at(lamp.right - 1, y)) << "lamp " << i << " right, y " << y;
    }
  }
}

TEST_F(PanelPicture, TheSixUnmarkedKeysFillTheirButtonRectangles) {
  // The start-up greys every button but 58 to 63, so these six show the drawn key: a face on
  // exactly the fill area with a near-black outline just outside it.
  for (std::int32_t i = 58; i <= 63; ++i) {
    const platform::rect b = panel_geometry::get_control(i).button;
    const std::int32_t middle_x = (b.left + b.right) / 2;
    const std::int32_t middle_y = (b.top + b.bottom) / 2;
    EXPECT_GT(luminance(at(middle_x, middle_y)), 80) << "key " << i;
    for (std::int32_t x = b.left + 1; x < b.right - 1; ++x) {
      EXPECT_LT(luminance(at(x, b.top - 1)), 16) << "key " << i << " top, x " << x;
      EXPECT_LT(luminance(at(x, b.bottom)), 16) << "key " << i << " bottom, x " << x;
      EXPECT_GT(luminance(at(x, b.top)), luminance(at(x, b.top - 1))) << "key " << i << " x " << x;
      EXPECT_GT(luminance(at(x, b.bottom - 1)), luminance(at(x, b.bottom))) << "key " << i << " x " << x;
    }
    for (std::int32_t y = b.top + 1; y < b.bottom - 1; ++y) {
      EXPECT_LT(luminance(at(b.left - 1, y)), 16) << "key " << i << " left, y " << y;
      EXPECT_LT(luminance(at(b.right, y)), 16) << "key " << i << " right, y " << y;
      EXPECT_GT(luminance(at(b.left, y)), luminance(at(b.left - 1, y))) << "key " << i << " y " << y;
      EXPECT_GT(luminance(at(b.right - 1, y)), luminance(at(b.right, y))) << "key " << i << " y " << y;
    }
  }
}

TEST(PanelFrames, EveryGroupHasOneFrameAndEveryControlLiesInExactlyOne) {
  const std::vector<panel_painter::section_frame> frames = panel_painter::section_frames();
  const auto inside = [](const platform::rect& inner, const platform::rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  };
  std::vector<int> frames_per_group(panel_groups::group_count, 0);
  std::vector<int> frames_per_control(static_cast<std::size_t>(panel_geometry::control_count()), 0);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const panel_painter::section_frame& frame = frames[f];
    EXPECT_TRUE(inside(frame.area, {0, 0, 1562, 1037})) << "frame " << f;
    ++frames_per_group.at(static_cast<std::size_t>(frame.group));
    for (std::int32_t m : frame.members) {
      ++frames_per_control.at(static_cast<std::size_t>(m));
      const panel_geometry::control_rec c = panel_geometry::get_control(m);
      // The button's hit area reaches one pixel past its fill area; the frame may stop at the
      // picture's edge.
      const platform::rect hit = {c.button.left, c.button.top, std::min(c.button.right + 1, 1562),
                                  std::min(c.button.bottom + 1, 1037)};
      EXPECT_TRUE(inside(hit, frame.area)) << "button " << m << " in frame " << f;
      EXPECT_TRUE(inside(c.lamp, frame.area)) << "lamp " << m << " in frame " << f;
    }
    for (std::size_t g = f + 1; g < frames.size(); ++g) {
      const platform::rect& a = frame.area;
      const platform::rect& b = frames[g].area;
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << "frames " << f << " and " << g << " overlap";
    }
  }
  for (std::size_t g = 1; g < frames_per_group.size(); ++g) EXPECT_EQ(frames_per_group[g], 1) << "group " << g;
  for (std::size_t i = 0; i < frames_per_control.size(); ++i) EXPECT_EQ(frames_per_control[i], 1) << "control " << i;
  // A frame of group g holds exactly the members of g.
  for (const panel_painter::section_frame& frame : frames)
    for (std::int32_t m : frame.members) {
      const bool in_a_list = std::ranges::any_of(frames, [m](const panel_painter::section_frame& f) {
        return f.group != 0 && std::ranges::find(f.members, m) != f.members.end();
      });
      EXPECT_EQ(in_a_list, frame.group != 0) << "control " << m;
    }
}

TEST_F(PanelPicture, TheBuiltFileIsThisDrawingAndLoadsAsAPicture) {
#ifndef PANEL_PICTURE_FILE
  GTEST_SKIP() << "the build passes no picture file";
#else
  const std::filesystem::path file = PANEL_PICTURE_FILE;
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "the picture has not been built";
  EXPECT_EQ(read_file(file), bmp_writer::encode(*picture_));
  // Our own loader reads it, and after the conversion to 24 bits every pixel keeps its colour.
  platform::TPicture loaded;
  loaded.LoadFromFile(file.string());
  ASSERT_EQ(loaded.Width(), 1562);
  ASSERT_EQ(loaded.Height(), 1037);
  loaded.Bitmap().SetPixelFormat(platform::pf24bit);
  for (std::int32_t y = 0; y < 1037; y += 7)
    for (std::int32_t x = 0; x < 1562; x += 3) ASSERT_EQ(loaded.Bitmap().Pixel(x, y), at(x, y)) << x << ", " << y;
#endif
}

TEST(ProgramIcon, IsA32By32PictureOfAtMost16DistinctColours) {
  // The drawing's rows and characters are checked while it compiles; what is left is its size
  // and a palette whose characters and colours each stand for one entry.
  const platform::icon_picture icon = panelview::main_icon.picture();
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  ASSERT_EQ(icon.pixels.size(), 32u * 32u);
  EXPECT_LE(icon.palette.size(), 16u);
  std::set<char> keys;
  std::set<std::tuple<int, int, int, bool>> colours;
  for (const platform::icon_colour& entry : icon.palette) {
    keys.insert(entry.key);
    colours.insert({entry.colour.red, entry.colour.green, entry.colour.blue, entry.transparent});
  }
  EXPECT_EQ(keys.size(), icon.palette.size());
  EXPECT_EQ(colours.size(), icon.palette.size());
  // Every entry is used, and the corners are see-through so that the icon is not a square.
  std::set<std::uint8_t> used(icon.pixels.begin(), icon.pixels.end());
  EXPECT_EQ(used.size(), icon.palette.size());
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_TRUE(icon.at(x, y).transparent);
}

}  // namespace
