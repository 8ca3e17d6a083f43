// The bitmap decoder on small pictures built in code: every header family, bit count and
// compression with exact pixel checks, then broken files with the message each gives, the
// loading from a file, and the conversion to 24 bits that the window shows.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/picture.h"
#include "tests/bitmap/bmp_builder.h"
#include "tests/black_picture.h"

namespace {

using bmp_test::bmp_description;
using bmp_test::colour;
using bmp_test::make_bmp;
using platform::TBitmap;
using platform::TPixelFormat;

// These values are in the order red, green, blue, while 24-bit rows in `.pixels` hold blue first,
// so the file bytes 0, 0, 255 stand for `red`.
constexpr colour red{255, 0, 0};
constexpr colour green{0, 255, 0};
constexpr colour blue{0, 0, 255};
constexpr colour white{255, 255, 255};
constexpr colour black{0, 0, 0};
constexpr colour grey{128, 128, 128};
constexpr colour olive{128, 128, 0};

// A palette of 2^bits entries whose first ones are `first` and the rest dark blue.
std::vector<colour> palette_of(int entries, std::vector<colour> first) {
  // The count is taken as given, so 15 makes a palette of 15 entries. An empty `first` gives dark
  // blue throughout, which is of use where a test compares indices and not colours.
  first.resize(static_cast<std::size_t>(entries), colour{0, 0, 64});
  return first;
}

// One row of the table that the three GoodPicture tests run through. `width` and `height` are
// those of the decoded picture, so `height` is positive even where `file.height` is negative for
// rows stored from the top. `expected` must hold width * height colours.
struct good_case {
  const char* name;
  bmp_description file;
  TPixelFormat format;  // as decoded, before the conversion
  int width;
  int height;
  std::vector<colour> expected;  // row by row from the top
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its reports
// instead of a dump of the object's bytes.
void PrintTo(const good_case& c, std::ostream* out) { *out << c.name; }

// Every pixel of `bitmap` against `expected`, by colour and, in 24 bits, by its bytes.
void expect_pixels(const TBitmap& bitmap, const good_case& c, const char* stage) {
  // The sizes are asserted first because the loops below index both the bitmap and `expected` by
  // them. A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_EQ(bitmap.Width(), c.width) << stage;
  ASSERT_EQ(bitmap.Height(), c.height) << stage;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // Row by row from the top: in a picture of width 3, pixel (1, 1) is entry 1 * 3 + 1 = 4.
      const colour& want = c.expected[static_cast<std::size_t>(y * c.width + x)];
      const platform::rgb got = bitmap.Pixel(x, y);
      EXPECT_EQ(got, (platform::rgb{want.red, want.green, want.blue})) << stage << " pixel " << x << "," << y;
    }
}

class GoodPicture : public testing::TestWithParam<good_case> {};

// The same bitmap is checked twice, first in the format the decoder chose and then after the
// conversion in place. A fault in the decoder therefore shows up at the stage "decoded" and one in
// the conversion only at "converted".
TEST_P(GoodPicture, DecodesToExactPixelsAndConvertsToPaddedBgrRows) {
  const good_case& c = GetParam();
  const std::vector<std::uint8_t> file = make_bmp(c.file);
  TBitmap bitmap;
  platform::bmp::decode(file, bitmap);
  EXPECT_EQ(bitmap.PixelFormat(), c.format);
  expect_pixels(bitmap, c, "decoded");

  // Cases that decode to 24 bits already go through this call too, and must come out with the same
  // pixels and the same padded rows.
  bitmap.SetPixelFormat(platform::pf24bit);
  ASSERT_EQ(bitmap.PixelFormat(), platform::pf24bit);
  expect_pixels(bitmap, c, "converted");
  // The buffer the window shows: B, G, R per pixel, each row padded with zeros to four bytes.
  const std::size_t stride = (3 * static_cast<std::size_t>(c.width) + 3) / 4 * 4;
  // Rounding up to a multiple of four: width 3 needs 9 bytes and gets (9 + 3) / 4 * 4 = 12, while
  // width 4 needs 12 and stays at 12.
  ASSERT_EQ(bitmap.BytesPerLine(), stride);
  for (int y = 0; y < c.height; ++y) {
    // Row 0 is the top one whatever the order in the file was, so `expected` can be indexed by y
    // directly.
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < c.width; ++x) {
      const colour& want = c.expected[static_cast<std::size_t>(y * c.width + x)];
      EXPECT_EQ(row[3 * x], want.blue);
      EXPECT_EQ(row[3 * x + 1], want.green);
      EXPECT_EQ(row[3 * x + 2], want.red);
    }
    // For width 3 this looks at bytes 9 to 11; for width 4 the loop has nothing to do.
    for (std::size_t i = 3 * static_cast<std::size_t>(c.width); i < stride; ++i)
      EXPECT_EQ(row[i], 0) << "padding of row " << y;
  }
}

// A name in the temporary folder that no other test process uses at the same time.
std::filesystem::path temporary(const std::string& name) {
  // The process number keeps two runs of the same test program apart when they share the temporary
  // folder; within one process the name passed in has to differ.
  return std::filesystem::path(testing::TempDir()) / (std::to_string(::getpid()) + "_" + name);
}

// Writes `bytes` to a file of its own in the temporary folder; returns its name.
std::string write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path path = temporary(name);
  // The stream is a temporary that is destroyed at the end of this statement. That flushes and
  // closes the file, so the loader sees all the bytes when it opens the path afterwards.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// The loader reads uncompressed 8 and 24-bit rows straight from the file; every picture must
// come out the same as from the decoder.
TEST_P(GoodPicture, LoadsTheSameFromAFile) {
  const good_case& c = GetParam();
  // The case name becomes part of the file name. It can, because GoogleTest accepts only letters,
  // digits and underscores in the name of a parameterised test.
  const std::string path = write_file(std::string("bmp_reader_") + c.name + ".bmp", make_bmp(c.file));
  platform::TPicture picture;
  picture.LoadFromFile(path);
  // The picture is in memory by now, so the file goes before the checks and does not stay behind
  // when one of them fails.
  std::filesystem::remove(path);
  EXPECT_EQ(picture.Bitmap().PixelFormat(), c.format);
  expect_pixels(picture.Bitmap(), c, "loaded");
  for (int y = 0; y < c.height; ++y) {
    const std::uint8_t* row = picture.Bitmap().ScanLine(y);
    // Indexed pictures hold one byte a pixel in memory, even those with 1 or 4 bits in the file. A
    // 1-bit picture of width 3 uses bytes 0 to 2 of a row, and whatever follows up to
    // BytesPerLine() has to be zero.
    const std::size_t used = static_cast<std::size_t>(c.width) * (c.format == platform::pf24bit ? 3 : 1);
    for (std::size_t i = used; i < picture.Bitmap().BytesPerLine(); ++i) EXPECT_EQ(row[i], 0) << "padding of row " << y;
  }
}

// Bytes in memory as the decoder's source, keeping the byte ranges that it was asked for.
class recording_source final : public platform::bmp::byte_source {
 public:
  // The span only views the caller's bytes. Both tests that use this class append their tail
  // before they build the source, since growing the vector may move its storage and leave the span
  // pointing at the old place.
  explicit recording_source(std::span<const std::uint8_t> bytes) : memory_(bytes), size_(bytes.size()) {}

  std::uint64_t size() const override { return size_; }
  std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> into) override {
    // The range is noted as it was asked for, before the read and whatever the read returns, so a
    // request that runs past the end counts at its full length.
    reads.emplace_back(offset, offset + into.size());
    return memory_.read_at(offset, into);
  }

  // The end of the furthest range asked for.
  std::uint64_t furthest() const {
    // Stays 0 when nothing was read at all.
    std::uint64_t end = 0;
    for (const auto& read : reads) end = std::max(end, read.second);
    return end;
  }
  // Whether any range asked for overlaps [begin, end).
  bool touches(std::uint64_t begin, std::uint64_t end) const {
    // Two half-open ranges overlap when each begins before the other ends. With the range [62,
    // 100062), a read of [54, 62) does not touch it, because 62 < 62 is false. The last condition
    // leaves out empty reads, which fetch no byte even if they lie inside the range.
    return std::any_of(reads.begin(), reads.end(), [&](const auto& read) {
      return read.first < end && begin < read.second && read.first < read.second;
    });
  }

  // In the order in which the decoder asked. Public, but the tests here go through furthest() and
  // touches().
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reads;  // [begin, end) of each read

 private:
  platform::bmp::memory_source memory_;
  std::uint64_t size_;
};

// Reads a little-endian value, starting from its highest byte: the bytes 36 04 00 00 (hex) build
// up 0, 0, 0x04 and then 0x0436, which is 1078. at() throws if the file is too short to hold the
// four bytes.
std::uint32_t u32_at(const std::vector<std::uint8_t>& file, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | file.at(offset + static_cast<std::size_t>(i));
  return value;
}

// Whatever follows a picture's data is never read: the rows of an uncompressed picture end
// where its last pixel does, and a run-length stream is read no further than the longest one
// that a picture of its size can need (two bytes a pixel, two a row, two at the end).
TEST_P(GoodPicture, ReadsNothingAfterItsPixelData) {
  const good_case& c = GetParam();
  std::vector<std::uint8_t> file = make_bmp(c.file);
  const bool run_length = c.file.compression == 1 || c.file.compression == 2;
  // The file header keeps the position of the pixel data in the four bytes at offset 10.
  const std::uint64_t pixel_offset = u32_at(file, 10);
  // Has to be worked out before the tail goes in, since file.size() is the end of the data only
  // until then. The costliest run-length coding spends a code of two bytes on a single pixel. A
  // picture of 4 x 2 may thus take 2 * (2 * 4 + 2) + 2 = 22 bytes from the pixel offset on.
  const std::uint64_t data_end =
      run_length
          ? pixel_offset + static_cast<std::uint64_t>(c.height) * (2 * static_cast<std::uint64_t>(c.width) + 2) + 2
          : file.size();
  // As long as the 64 KiB buffer that the tall pictures below are sized for, so a reader that
  // simply filled its buffer would ask for bytes far beyond `data_end`.
  file.insert(file.end(), 64 * 1024, 0xEE);  // a tail that no picture uses

  recording_source source(file);
  TBitmap bitmap;
  platform::bmp::decode(source, bitmap);
  expect_pixels(bitmap, c, "decoded with a tail");
  // An upper limit and not an equality: the padding after the last pixel, or the unused part of
  // the run-length allowance, need not be read.
  EXPECT_LE(source.furthest(), data_end);
}

// Each name turns into a test name and a file name, so it must be unique and made of letters,
// digits and underscores. The designated initialisers have to follow the order in which
// `bmp_description` declares its fields; a field left out takes its default there.
std::vector<good_case> good_cases() {
  std::vector<good_case> cases;

  // Uncompressed, indexed.
  cases.push_back({"pal1_3x2_bottom_up",
                   {.width = 3,
                    .height = 2,
                    .bits = 1,
                    .palette = {black, white},
                    // Bottom row 0,1,1 then top row 1,0,1; each row padded to four bytes.
                    .pixels = {0b01100000, 0, 0, 0, 0b10100000, 0, 0, 0}},
                   platform::pf1bit,
                   3,
                   2,
                   {white, black, white, black, white, white}});
  // The high nibble is the left pixel: 0x01, 0x20 gives the indices 0, 1, 2 for the bottom row,
  // and 0x21, 0x00 gives 2, 1, 0 for the top. The last nibble of each second byte is beyond width
  // 3 and is dropped.
  cases.push_back({"pal4_3x2_full_palette_when_colours_used_is_zero",
                   {.width = 3,
                    .height = 2,
                    .bits = 4,
                    .palette = palette_of(16, {red, green, blue}),
                    .pixels = {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0}},
                   platform::pf4bit,
                   3,
                   2,
                   {blue, green, red, red, green, blue}});
  // 0x1E holds the indices 1 and 14, and 14 is the last of the 15 entries. If the reader assumed
  // 16 entries in spite of the header, it would reckon with a palette four bytes longer than the
  // file has.
  cases.push_back({"pal4_15_palette_entries_from_colours_used",
                   {.width = 2,
                    .height = 1,
                    .bits = 4,
                    .colours_used = 15,
                    .palette = palette_of(15, {red, green}),
                    .pixels = {0x1E, 0, 0, 0}},
                   platform::pf4bit,
                   2,
                   1,
                   {green, {0, 0, 64}}});
  // Width 4: rows of exactly twelve bytes at 24 bits, with no padding after the last pixel.
  cases.push_back({"pal8_4x2_index_beyond_palette_is_black",
                   {.width = 4,
                    .height = 2,
                    .bits = 8,
                    .colours_used = 3,
                    .palette = {red, green, blue},
                    .pixels = {2, 1, 0, 3, 0, 0, 1, 200}},
                   platform::pf8bit,
                   4,
                   2,
                   {red, red, green, black, blue, green, red, black}});
  // A negative height means that the first row in the file is the top one, so 0, 1, 2 comes out as
  // red, green, blue at the top and not at the bottom.
  cases.push_back({"pal8_3x2_top_down",
                   {.width = 3,
                    .height = -2,
                    .bits = 8,
                    .colours_used = 3,
                    .palette = {red, green, blue},
                    .pixels = {0, 1, 2, 0, 2, 1, 0, 0}},
                   platform::pf8bit,
                   3,
                   2,
                   {red, green, blue, blue, green, red}});
  // Two rows of four bytes would take 8, but the data has 5: the bottom row with its padding and
  // the one pixel of the top row. The padding after the last pixel carries nothing, so its absence
  // is no read error.
  cases.push_back(
      {"pal8_last_row_padding_missing_at_end_of_file",
       {.width = 1, .height = 2, .bits = 8, .colours_used = 2, .palette = {red, green}, .pixels = {1, 0, 0, 0, 0}},
       platform::pf8bit,
       1,
       2,
       {red, green}});
  // The pixels have to be looked for where the file header says. A reader that took them from
  // right behind the palette would decode a byte of the gap.
  cases.push_back({"pal8_pixels_at_offset_after_a_gap",
                   {.width = 1,
                    .height = 1,
                    .bits = 8,
                    .colours_used = 2,
                    .palette = {red, green},
                    .gap = 7,
                    .pixels = {1, 0, 0, 0}},
                   platform::pf8bit,
                   1,
                   1,
                   {green}});
  // Index 1 is left without an entry and comes out black, the same as an index beyond the palette.
  cases.push_back({"pal8_palette_shorter_when_pixels_start_early",
                   // The file claims 2 entries but bfOffBits leaves room for only one.
                   {.width = 2, .height = 1, .bits = 8, .colours_used = 2, .palette = {red}, .pixels = {0, 1, 0, 0}},
                   platform::pf8bit,
                   2,
                   1,
                   {red, black}});
  // One bit can name only the indices 0 and 1, so the entries blue and white cannot occur in the
  // picture. They still take up room before the pixels.
  cases.push_back({"pal1_colours_used_beyond_two_is_cut_to_two",
                   {.width = 2,
                    .height = 1,
                    .bits = 1,
                    .colours_used = 4,
                    .palette = {red, green, blue, white},
                    .pixels = {0b01000000, 0, 0, 0}},
                   platform::pf1bit,
                   2,
                   1,
                   {red, green}});

  // Uncompressed, direct colour.
  cases.push_back({"rgb24_3x2_bottom_up_padded_rows",
                   {.width = 3, .height = 2, .bits = 24, .pixels = {0,   0,   255, 0, 255, 0,
                                                                    255, 0,   0,   0, 0,   0,  // bottom: red green blue
                                                                    255, 255, 255, 0, 0,   0,
                                                                    128, 128, 128, 0, 0,   0}},
                   platform::pf24bit,
                   3,
                   2,
                   {white, black, grey, red, green, blue}});
  // A 24-bit pixel holds its own colour, so the two palette entries merely have to be skipped.
  // Each row is 6 bytes and two of padding; the last pixel 0, 128, 128 in the order B, G, R is
  // olive.
  cases.push_back({"rgb24_2x2_top_down_with_palette_ignored",
                   {.width = 2,
                    .height = -2,
                    .bits = 24,
                    .colours_used = 2,
                    .palette = {white, white},
                    .pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 128, 128, 0, 0}},
                   platform::pf24bit,
                   2,
                   2,
                   {red, green, blue, olive}});
  cases.push_back({"rgb16_555_default_masks",
                   {.width = 2,
                    .height = 1,
                    .bits = 16,
                    // 0x7C00 red, 0x8000|0x001F blue with the unused top bit set.
                    .pixels = {0x00, 0x7C, 0x1F, 0x80}},
                   platform::pf24bit,
                   2,
                   1,
                   {red, blue}});
  // The middle pixel 0x8410 tests the scaling of masks of unequal width: 16 * 255 / 31 is 131.6
  // and gives 132, while 32 * 255 / 63 is 129.5 and gives 130. Cutting off the fraction would give
  // 131 and 129.
  cases.push_back({"rgb16_565_masks_after_info_header",
                   {.width = 3,
                    .height = 1,
                    .bits = 16,
                    .compression = 3,
                    .masks = {0xF800, 0x07E0, 0x001F},
                    // Pure green, a mid grey (16, 32, 16 of 31, 63, 31) and white.
                    .pixels = {0xE0, 0x07, 0x10, 0x84, 0xFF, 0xFF, 0, 0}},
                   platform::pf24bit,
                   3,
                   1,
                   {green, {132, 130, 132}, white}});
  // The fourth byte of each pixel differs, 0 and 77, and neither may change the colour or keep the
  // picture from being pf24bit.
  cases.push_back({"rgb32_alpha_ignored",
                   {.width = 2, .height = 1, .bits = 32, .pixels = {0, 0, 255, 0, 255, 0, 0, 77}},
                   platform::pf24bit,
                   2,
                   1,
                   {red, blue}});
  // The masks reverse the usual byte order, so ignoring them would show: the first pixel would be
  // blue instead of red. In this header the masks are fields of the header itself, and the pixel
  // data does not begin with them.
  cases.push_back({"rgb32_masks_inside_v5_header",
                   // R, G, B from the low three bytes, the top byte alpha.
                   {.header_size = 124,
                    .width = 2,
                    .height = 1,
                    .bits = 32,
                    .compression = 3,
                    .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                    .pixels = {255, 0, 0, 9, 128, 128, 0, 9}},
                   platform::pf24bit,
                   2,
                   1,
                   {red, olive}});
  // The second pixel is 0x20000000, whose red field is 0x20000000 >> 20 = 512. Since 512 * 255 /
  // 1023 is 127.6, the expected 128 needs rounding to the nearest value.
  cases.push_back({"rgb32_ten_bit_masks_inside_v3_header_scaled_and_rounded",
                   {.header_size = 56,
                    .width = 2,
                    .height = 1,
                    .bits = 32,
                    .compression = 3,
                    .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
                    // Red and blue 1023 of 1023; then red 512 of 1023, which is 127.6 of 255.
                    .pixels = {0xFF, 0x03, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x20}},
                   platform::pf24bit,
                   2,
                   1,
                   {{255, 0, 255}, {128, 0, 0}}});
  // The pixel is 0xAF0F: red 0xF, green 0, blue 0xF and alpha 0xA. The 4-bit maximum 15 has to
  // become 255, and the alpha must not get into a colour. Compression 6 puts four masks behind the
  // info header where compression 3 puts three.
  cases.push_back({"rgb16_alpha_bit_fields_four_masks_after_info_header",
                   {.width = 1,
                    .height = 1,
                    .bits = 16,
                    .compression = 6,
                    .masks = {0x0F00, 0x00F0, 0x000F, 0xF000},
                    .pixels = {0x0F, 0xAF, 0, 0}},
                   platform::pf24bit,
                   1,
                   1,
                   {{0xFF, 0x00, 0xFF}}});

  // The other header families.
  cases.push_back({"core_header_three_byte_palette",
                   {.header_size = 12,
                    .width = 2,
                    .height = 1,
                    .bits = 1,
                    .palette = {green, red},
                    .pixels = {0b10000000, 0, 0, 0}},
                   platform::pf1bit,
                   2,
                   1,
                   {red, green}});
  // One pixel of three bytes and one byte of padding; this header family has no compression field
  // and its direct colours are B, G, R too.
  cases.push_back({"core_header_24_bits",
                   {.header_size = 12, .width = 1, .height = 1, .bits = 24, .pixels = {255, 0, 0, 0}},
                   platform::pf24bit,
                   1,
                   1,
                   {blue}});
  // The 16-byte header ends with the bit count. It has no field for the number of colours used, so
  // the palette must be taken as full: two entries at 1 bit.
  cases.push_back({"os2_header_of_16_bytes_full_palette",
                   {.header_size = 16,
                    .width = 2,
                    .height = 1,
                    .bits = 1,
                    .palette = {blue, white},
                    .pixels = {0b01000000, 0, 0, 0}},
                   platform::pf1bit,
                   2,
                   1,
                   {blue, white}});
  // The file is bottom-up, so index 0 of the first stored row is the lower pixel and grey comes
  // last in `expected`.
  cases.push_back({"os2_header_of_64_bytes",
                   {.header_size = 64,
                    .width = 1,
                    .height = 2,
                    .bits = 8,
                    .colours_used = 2,
                    .palette = {grey, red},
                    .pixels = {0, 0, 0, 0, 1, 0, 0, 0}},
                   platform::pf8bit,
                   1,
                   2,
                   {red, grey}});
  // The palette begins after the whole header of 108 bytes. A reader that looked for it 40 bytes
  // into the header would pick up header fields as colours.
  cases.push_back({"v4_header_8_bits",
                   {.header_size = 108,
                    .width = 2,
                    .height = 1,
                    .bits = 8,
                    .colours_used = 2,
                    .palette = {grey, red},
                    .pixels = {1, 0, 0, 0}},
                   platform::pf8bit,
                   2,
                   1,
                   {red, grey}});
  // 52 bytes are the 40 of the info header and three masks of four bytes each, with no alpha mask.
  // The pixel 0xF800 has the red field full, 31 of 31, which gives 255.
  cases.push_back({"v2_header_565_masks_inside",
                   {.header_size = 52,
                    .width = 1,
                    .height = 1,
                    .bits = 16,
                    .compression = 3,
                    .masks = {0xF800, 0x07E0, 0x001F},
                    .pixels = {0x00, 0xF8, 0, 0}},
                   platform::pf24bit,
                   1,
                   1,
                   {red}});

  // Run-length encoded; rows go up from the bottom.
  cases.push_back({"rle8_runs_end_of_line_absolute_and_end_of_bitmap",
                   {.width = 4,
                    .height = 2,
                    .bits = 8,
                    .compression = 1,
                    .colours_used = 3,
                    .palette = {red, green, blue},
                    .pixels = {4, 1,           // four of index 1 on the bottom row
                               0, 0,           // end of line
                               0, 3, 2, 0, 2,  // absolute run of three ...
                               0,              // ... padded to an even length
                               1, 1,           // one of index 1
                               0, 1}},         // end of bitmap
                   platform::pf8bit,
                   4,
                   2,
                   {blue, red, blue, green, green, green, green, green}});
  // After one blue pixel the position is column 1 of the bottom row; the delta 1, 1 moves it to
  // column 2 of the row above. The pixels passed over were not written by any code, so the bitmap
  // has to start out with index 0, here red.
  cases.push_back({"rle8_delta_skips_pixels_that_keep_index_0",
                   {.width = 3,
                    .height = 2,
                    .bits = 8,
                    .compression = 1,
                    .colours_used = 3,
                    .palette = {red, green, blue},
                    .pixels = {1, 2,        // bottom row: blue
                               0, 2, 1, 1,  // delta one right, one up
                               1, 1,        // green at 2,top
                               0, 1}},
                   platform::pf8bit,
                   3,
                   2,
                   {red, red, green, blue, red, red}});
  // The run of five fills the row's two pixels and loses the other three. The absolute run of
  // three is clipped in the same way, yet its third index and its pad byte must still be consumed;
  // otherwise the closing 0, 1 would be read out of step.
  cases.push_back({"rle8_run_past_the_row_is_clipped_not_wrapped",
                   {.width = 2,
                    .height = 2,
                    .bits = 8,
                    .compression = 1,
                    .colours_used = 3,
                    .palette = {red, green, blue},
                    .pixels = {5, 1, 0, 0, 0, 3, 2, 2, 2, 0, 0, 1}},
                   platform::pf8bit,
                   2,
                   2,
                   {blue, blue, green, green}});
  // The delta goes nine rows up in a picture of one row. The two runs that follow, and the end of
  // line between them, are read and dropped, so the single pixel stays blue and nothing is written
  // above the buffer.
  cases.push_back({"rle8_codes_beyond_the_top_write_nothing",
                   {.width = 1,
                    .height = 1,
                    .bits = 8,
                    .compression = 1,
                    .colours_used = 3,
                    .palette = {red, green, blue},
                    .pixels = {1, 2, 0, 2, 0, 9, 1, 1, 0, 0, 1, 1, 0, 1}},
                   platform::pf8bit,
                   1,
                   1,
                   {blue}});
  // The counterpart in the broken files is `rle_ends_before_the_picture_is_full`: whether a
  // missing end code matters depends on the pixels that are still unset when the data stops.
  cases.push_back({"rle8_data_may_end_without_end_of_bitmap_once_the_picture_is_full",
                   {.width = 2,
                    .height = 1,
                    .bits = 8,
                    .compression = 1,
                    .colours_used = 2,
                    .palette = {red, green},
                    .pixels = {2, 1}},
                   platform::pf8bit,
                   2,
                   1,
                   {green, green}});
  // Three indices call for a pad byte that the file does not have. As the picture is full by then,
  // the missing byte is not an error.
  cases.push_back({"rle8_odd_absolute_run_without_padding_at_end_of_file",
                   {.width = 3,
                    .height = 1,
                    .bits = 8,
                    .compression = 1,
                    .colours_used = 2,
                    .palette = {red, green},
                    .pixels = {0, 3, 1, 0, 1}},
                   platform::pf8bit,
                   3,
                   1,
                   {green, red, green}});
  // Padding goes by bytes and not by pixels. Three nibbles take two bytes, so no pad follows here,
  // although the count 3 is odd. The top row becomes 2, 1, 0 and then 2 from the high nibble of
  // 0x2F.
  cases.push_back({"rle4_alternating_runs_and_odd_absolute_run",
                   {.width = 4,
                    .height = 2,
                    .bits = 4,
                    .compression = 2,
                    .palette = palette_of(16, {red, green, blue}),
                    .pixels = {4, 0x12,           // bottom: 1 2 1 2
                               0, 0,              // end of line
                               0, 3, 0x21, 0x00,  // absolute 2 1 0, two bytes: already even
                               1, 0x2F,           // one pixel: the high nibble only
                               0, 1}},
                   platform::pf4bit,
                   4,
                   2,
                   {blue, green, red, blue, green, blue, green, blue}});
  // The nibbles are 1, 2, 0, 1, 2 for a row of four pixels, so the fifth is dropped as well. The
  // three data bytes make the pad byte necessary before the end code.
  cases.push_back({"rle4_absolute_run_needing_a_pad_byte",
                   {.width = 4,
                    .height = 1,
                    .bits = 4,
                    .compression = 2,
                    .palette = palette_of(16, {red, green, blue}),
                    .pixels = {0, 5, 0x12, 0x01, 0x20, 0,  // five nibbles in three bytes, one pad byte
                               0, 1}},
                   platform::pf4bit,
                   4,
                   1,
                   {green, blue, red, green}});
  return cases;
}

// Runs each TEST_P of GoodPicture once for each case. The lambda puts the case's name in place of
// a number, so a single case can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Table, GoodPicture, testing::ValuesIn(good_cases()),
                         [](const testing::TestParamInfo<good_case>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

enum class failure { not_valid, read_error };

// `file` holds the finished bytes and not a description, because many cases are cut or patched
// after they were built.
struct bad_case {
  const char* name;
  std::vector<std::uint8_t> file;
  failure expected;
};

void PrintTo(const bad_case& c, std::ostream* out) { *out << c.name; }

// A valid 2x2 8-bit picture to break in one place.
bmp_description small8() {
  // Laid out as 14 bytes of file header, 40 of info header, 8 of palette and two rows of 4, 70
  // bytes in all, with the pixels from offset 62. The second stored row, 1 and 0, is the top one,
  // so the upper left pixel is green. The cases that cut or patch the file count on these offsets.
  return {.width = 2,
          .height = 2,
          .bits = 8,
          .colours_used = 2,
          .palette = {red, green},
          .pixels = {0, 1, 0, 0, 1, 0, 0, 0}};
}

// `file` with a 32-bit value written at `offset`.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> file, std::size_t offset, std::uint32_t value) {
  // Little-endian, lowest byte first: 100 is written as 64 00 00 00 (hex). `file` is a copy, so
  // one good picture can serve several cases.
  for (int i = 0; i < 4; ++i)
    file.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
  return file;
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> file, std::size_t size) {
  // Callers pass a size below the present one; a larger one would append zeros instead of cutting.
  // The argument is a copy here too.
  file.resize(size);
  return file;
}

// Changes the description before the file is built, so the builder lays out the file from the
// changed values. patched(), in contrast, overwrites finished bytes and leaves the rest as it was.
template <typename Change>
std::vector<std::uint8_t> small8_with(Change change) {
  bmp_description d = small8();
  change(d);
  return make_bmp(d);
}

class BrokenPicture : public testing::TestWithParam<bad_case> {};

// The bitmap starts as a 3 x 3 picture, a size that the tests' 2 x 2 files do not have, so a width
// that is still 3 shows that the failed decoding did not resize it. An exception of an unrelated
// type is not caught here and fails the test.
TEST_P(BrokenPicture, GivesItsMessageAndLeavesTheBitmapAlone) {
  const bad_case& c = GetParam();
  TBitmap bitmap;
  test_pictures::make_black_picture(bitmap, 3, 3);
  try {
    platform::bmp::decode(c.file, bitmap);
    // Reached only if decode() returned normally. ADD_FAILURE records the failure without leaving
    // the test.
    ADD_FAILURE() << "decoded a broken picture";
  } catch (const platform::EInvalidGraphic& e) {
    // The kind of the exception and its text are checked separately: a wrong kind fails here even
    // though its own text is right.
    EXPECT_EQ(c.expected, failure::not_valid) << e.what();
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  } catch (const platform::EReadError& e) {
    EXPECT_EQ(c.expected, failure::read_error) << e.what();
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  EXPECT_EQ(bitmap.Width(), 3);
}

// Unlike decode(), which leaves the bitmap as it was, a failed load has to end with an empty
// picture.
TEST_P(BrokenPicture, GivesTheSameMessageFromAFileAndLeavesThePictureEmpty) {
  const bad_case& c = GetParam();
  const std::string path = write_file(std::string("bmp_reader_") + c.name + ".bmp", c.file);
  platform::TPicture picture;
  // Stays empty if the load succeeds, so the comparison below fails for a broken file that was
  // accepted, without a check of its own.
  std::string message;
  try {
    picture.LoadFromFile(path);
  } catch (const platform::Exception& e) {
    message = e.Message();
  }
  std::filesystem::remove(path);
  EXPECT_EQ(message, c.expected == failure::not_valid ? "Bitmap image is not valid" : "Stream read error");
  EXPECT_TRUE(picture.Bitmap().Empty());
}

// The expected kind follows one line: a file that stops before the needed bytes gives a read
// error, and bytes that are there but make no sense give "not valid".
std::vector<bad_case> bad_cases() {
  using d = bmp_description;
  const std::vector<std::uint8_t> good = make_bmp(small8());
  std::vector<bad_case> cases;
  // The file header and the header size.
  cases.push_back({"empty_file", {}, failure::read_error});
  // One byte short of the 14 that the file header takes.
  cases.push_back({"shorter_than_the_file_header", cut(good, 13), failure::read_error});
  // The signature is wrong as well, but with 4 bytes the file header is incomplete, and that comes
  // first: a read error and not an invalid picture.
  cases.push_back({"short_and_not_a_bitmap", {'G', 'I', 'F', '8'}, failure::read_error});
  // The first letter is still B, so this fails only if the reader compares the second letter too.
  // With the header complete, the verdict is "not valid".
  cases.push_back({"wrong_signature",
                   [&] {
                     auto f = good;
                     f[1] = 'A';
                     return f;
                   }(),
                   failure::not_valid});
  // The header size takes bytes 14 to 17; only two of the four are left.
  cases.push_back({"ends_inside_the_header_size", cut(good, 16), failure::read_error});
  cases.push_back({"ends_inside_the_info_header", cut(good, 40), failure::read_error});
  // Offset 14 is the first field after the file header, the header's own size, which tells the
  // families apart.
  cases.push_back({"header_size_of_zero", patched(good, 14, 0), failure::not_valid});
  // 100 lies between two sizes that are accepted, 64 and 108, so a check of a range alone would
  // let it through.
  cases.push_back({"header_size_between_os2_and_v4", patched(good, 14, 100), failure::not_valid});
  cases.push_back({"header_size_beyond_v5", patched(good, 14, 200), failure::not_valid});
  // Impossible header values.
  cases.push_back({"two_planes", small8_with([](d& x) { x.planes = 2; }), failure::not_valid});
  cases.push_back({"width_zero", small8_with([](d& x) { x.width = 0; }), failure::not_valid});
  // Only the height may carry a sign, which tells the order of the rows.
  cases.push_back({"width_negative", small8_with([](d& x) { x.width = -2; }), failure::not_valid});
  cases.push_back({"height_zero", small8_with([](d& x) { x.height = 0; }), failure::not_valid});
  // The smallest 32-bit integer has no positive counterpart. Negating it to get the number of rows
  // would overflow, so it has to be refused before that step.
  cases.push_back({"height_int_min", small8_with([](d& x) { x.height = std::numeric_limits<std::int32_t>::min(); }),
                   failure::not_valid});
  cases.push_back({"two_bits_per_pixel", small8_with([](d& x) { x.bits = 2; }), failure::not_valid});
  cases.push_back({"sixty_four_bits_per_pixel", small8_with([](d& x) { x.bits = 64; }), failure::not_valid});
  cases.push_back({"zero_bits_per_pixel", small8_with([](d& x) { x.bits = 0; }), failure::not_valid});
  // Each run-length compression goes with one bit count, 1 with 8 bits and 2 with 4 bits; this
  // case and the next cross them over.
  cases.push_back({"rle8_with_four_bits", small8_with([](d& x) {
                     x.bits = 4;
                     x.compression = 1;
                   }),
                   failure::not_valid});
  cases.push_back({"rle4_with_eight_bits", small8_with([](d& x) { x.compression = 2; }), failure::not_valid});
  cases.push_back({"bit_fields_with_eight_bits", small8_with([](d& x) { x.compression = 3; }), failure::not_valid});
  // Masks make sense at 16 and 32 bits only. The masks given are the ordinary ones for B, G, R, so
  // the refusal rests on the combination and not on their values.
  cases.push_back({"bit_fields_with_24_bits",
                   make_bmp({.bits = 24, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = {0, 0, 0, 0}}),
                   failure::not_valid});
  cases.push_back({"jpeg_compression", small8_with([](d& x) { x.compression = 4; }), failure::not_valid});
  cases.push_back({"png_compression", small8_with([](d& x) { x.compression = 5; }), failure::not_valid});
  // In the 64-byte OS/2 header compression 3 means Huffman coding and not masks, so the number can
  // only be judged together with the header's size.
  cases.push_back(
      {"os2_huffman_compression",
       make_bmp({.header_size = 64, .bits = 1, .compression = 3, .palette = {black, white}, .pixels = {0, 0, 0, 0}}),
       failure::not_valid});
  // The core header allows 1, 4, 8 and 24 bits; 16 bits came with the later headers.
  cases.push_back({"core_header_with_16_bits", make_bmp({.header_size = 12, .bits = 16, .pixels = {0, 0, 0, 0}}),
                   failure::not_valid});
  // The data is a proper end-of-bitmap code, so the negative height is what makes this file
  // invalid.
  cases.push_back({"rle_top_down", small8_with([](d& x) {
                     x.height = -2;
                     x.compression = 1;
                     x.pixels = {0, 1};
                   }),
                   failure::not_valid});
  // Offset 20 is inside the info header, which extends to offset 54.
  cases.push_back(
      {"pixels_start_inside_the_header", small8_with([](d& x) { x.pixel_offset = 20; }), failure::not_valid});
  // Oversized pictures are refused from the header alone, before any allocation.
  cases.push_back({"side_over_32768", make_bmp({.width = 32769, .height = 1, .bits = 8}), failure::not_valid});
  // The limit applies to the number of rows, so a negative height must be measured without its
  // sign.
  cases.push_back({"height_over_32768", make_bmp({.width = 1, .height = -32769, .bits = 8}), failure::not_valid});
  // The limit is reckoned for 24 bits a pixel, though the file has 1: a row takes 32768 * 3 =
  // 98304 bytes, and 2731 rows make 268,468,224, just over the 268,435,456 of 256 MiB. With 2730
  // rows it is 268,369,920 and passes.
  cases.push_back({"buffer_over_256_mib", make_bmp({.width = 32768, .height = 2731, .bits = 1}), failure::not_valid});
  // One row less and the same picture is allowed but cut short.
  cases.push_back(
      {"buffer_of_256_mib_without_pixels", make_bmp({.width = 32768, .height = 2730, .bits = 1}), failure::read_error});
  // The size passes the limit above, but two bytes of codes stand against some 89 million pixels.
  // The answer is "not valid" and not a read error, so it is given without decoding the stream.
  cases.push_back({"rle_picture_out_of_proportion_to_its_data",
                   make_bmp({.width = 32768, .height = 2730, .bits = 8, .compression = 1, .pixels = {0, 1}}),
                   failure::not_valid});
  // The file ends before its data does.
  cases.push_back(
      {"pixels_start_beyond_the_end", small8_with([](d& x) { x.pixel_offset = 5000; }), failure::read_error});
  cases.push_back({"last_row_missing_a_pixel", cut(good, good.size() - 4), failure::read_error});
  cases.push_back({"one_row_missing", cut(good, good.size() - 5), failure::read_error});
  // The three masks would take bytes 54 to 65, and the cut at 60 goes through the second one.
  cases.push_back({"masks_after_the_info_header_missing",
                   cut(make_bmp({.bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}), 60),
                   failure::read_error});
  // Two pixels for the bottom row, an end of line and one pixel above: one of the four is still
  // missing when the data ends.
  cases.push_back({"rle_ends_before_the_picture_is_full", small8_with([](d& x) {
                     x.compression = 1;
                     x.pixels = {2, 1, 0, 0, 1, 1};
                   }),
                   failure::read_error});
  // The delta code has its step to the right but not its step up.
  cases.push_back({"rle_delta_cut_short", small8_with([](d& x) {
                     x.compression = 1;
                     x.pixels = {0, 2, 1};
                   }),
                   failure::read_error});
  // The run promises four indices and the file holds two of them.
  cases.push_back({"rle_absolute_run_cut_short", small8_with([](d& x) {
                     x.compression = 1;
                     x.pixels = {0, 4, 1, 1};
                   }),
                   failure::read_error});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenPicture, testing::ValuesIn(bad_cases()),
                         [](const testing::TestParamInfo<bad_case>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

// Files in a folder of their own, removed afterwards.
class PictureFile : public testing::Test {
 protected:
  // Runs before each test of the fixture. The test's name and the process number go into the
  // folder's name, so tests that run side by side in separate processes do not delete each other's
  // files.
  void SetUp() override {
    folder_ = temporary("bmp_reader_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  // Called even after a failed assertion, and removes whatever the test made in the folder, the
  // named pipe included.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = folder_ / name;
    // As in write_file(), the temporary stream closes the file before the path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  std::filesystem::path folder_;
};

// One picture object is used throughout, so each failure meets a picture that was loaded before
// and has to be dropped.
TEST_F(PictureFile, LoadsAPictureAndIsEmptyAfterEachKindOfFailure) {
  platform::TPicture picture;
  const std::string good = write("good.bmp", make_bmp(small8()));
  // 60 bytes end inside the palette, which takes bytes 54 to 61, so this one fails for lack of
  // data.
  const std::string broken = write("broken.bmp", cut(make_bmp(small8()), 60));
  // 16 bytes are enough for the file header, so the wrong signature decides and the result is
  // EInvalidGraphic, not a read error.
  const std::string invalid = write("invalid.bmp", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

  picture.LoadFromFile(good);
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Bitmap().Pixel(0, 0), (platform::rgb{0, 255, 0}));
  EXPECT_THROW(picture.LoadFromFile(broken), platform::EReadError);
  EXPECT_TRUE(picture.Bitmap().Empty());

  // Loaded again so that the second kind of failure, too, starts from a full picture and not from
  // the empty one that the first left.
  picture.LoadFromFile(good);
  EXPECT_THROW(picture.LoadFromFile(invalid), platform::EInvalidGraphic);
  EXPECT_TRUE(picture.Bitmap().Empty());
  EXPECT_EQ(picture.Width(), 0);
}

TEST_F(PictureFile, ReadsATallBottomUpPictureTopDown) {
  // An odd number of rows, so that the middle one stays where it is while the others swap.
  constexpr int height = 2501;
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    // Neighbouring rows differ, and so do rows 256 apart, because the values repeat only after 251
    // rows. The largest second pixel is 250 + 1, which still fits a byte and the palette.
    const auto value = static_cast<std::uint8_t>(y % 251);
    rows.insert(rows.end(), {value, static_cast<std::uint8_t>(value + 1), 0, 0});
  }
  std::vector<colour> palette;
  for (int i = 0; i < 256; ++i) palette.push_back({static_cast<std::uint8_t>(i), 0, 0});
  platform::TPicture picture;
  picture.LoadFromFile(
      write("tall.bmp", make_bmp({.width = 2, .height = height, .bits = 8, .palette = palette, .pixels = rows})));
  ASSERT_EQ(picture.Height(), height);
  for (int y = 0; y < height; ++y) {
    // The picture counts from the top and the file from the bottom: y = 0 is file row 2500, whose
    // first pixel is 2500 % 251 = 241.
    const int file_row = height - 1 - y;
    ASSERT_EQ(picture.Bitmap().ScanLine(y)[0], file_row % 251) << y;
    ASSERT_EQ(picture.Bitmap().ScanLine(y)[1], file_row % 251 + 1) << y;
  }
}

// Each name fails to open with the message that names it exactly as passed, and leaves the
// picture empty.
void expect_cannot_open(const std::vector<std::string>& names) {
  // One picture serves all the names, and it is checked after each of them.
  platform::TPicture picture;
  for (const std::string& name : names) {
    try {
      picture.LoadFromFile(name);
      ADD_FAILURE() << name << " loaded";
    } catch (const platform::EFOpenError& e) {
      // The whole text is compared, so a name that was shortened, made absolute or otherwise
      // rewritten would fail.
      EXPECT_EQ(e.Message(), "Cannot open file " + name);
    }
    EXPECT_TRUE(picture.Bitmap().Empty());
  }
}

TEST_F(PictureFile, CannotOpenNamesTheFileExactlyAsPassed) {
  // A bare relative name, a full path to a file that does not exist, and a folder. On POSIX
  // systems opening a folder for reading can succeed, so the loader has to look at what it opened.
  expect_cannot_open({"HC-2.bmp", (folder_ / "missing.bmp").string(), folder_.string()});
}

TEST_F(PictureFile, CannotOpenAPipeOrADevice) {
#ifdef _WIN32
  GTEST_SKIP() << "a named pipe made by mkfifo, and /dev/zero, exist on POSIX systems only";
#else
  // A named pipe without a writer is no picture either, and must not make the open wait; an
  // endless device is none.
  const std::string pipe = (folder_ / "pipe.bmp").string();
  // Asserted because a pipe that was not created would also give "Cannot open file", and the test
  // would pass without having tried one.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  expect_cannot_open({pipe, "/dev/zero"});
#endif
}

// Seen through recording_source: what lies between the palette and the pixels may be long, and the
// decoder has to jump over it instead of reading through it.
TEST(SourceReads, TheGapBeforeThePixelsIsNeverRead) {
  std::vector<std::uint8_t> file = make_bmp(
      {.width = 1, .height = 1, .bits = 8, .colours_used = 2, .palette = {red, green}, .gap = 100000, .pixels = {1}});
  // File header, info header and two palette entries of four bytes: 62, the first byte of the gap.
  const std::uint64_t palette_end = 14 + 40 + 2 * 4;
  const std::uint64_t pixel_offset = u32_at(file, 10);
  // With these bytes behind the pixel, the padding of its row could be read, so the end of the
  // file is not what stops the reader at one byte.
  file.insert(file.end(), 4096, 0xEE);
  recording_source source(file);
  TBitmap bitmap;
  platform::bmp::decode(source, bitmap);
  EXPECT_EQ(bitmap.Pixel(0, 0), (platform::rgb{0, 255, 0}));
  EXPECT_FALSE(source.touches(palette_end, pixel_offset));
  // Equality, so the pixel itself must have been read and nothing after it.
  EXPECT_EQ(source.furthest(), pixel_offset + 1);  // the one pixel; the row's padding is not needed
}

// ---------------------------------------------------------------------------------------------
// Pictures larger than the reader's buffer: the rows that need decoding (1, 4, 16 and 32 bits)
// and the run-length codes come through it a part at a time, and every pixel must still land
// in its place, whether from memory or from a file.

struct tall_case {
  const char* name;
  std::uint16_t bits;
  std::int32_t width;
  std::int32_t height;  // negative for top-down rows
};

void PrintTo(const tall_case& c, std::ostream* out) { *out << c.name; }

// The colour that the tall pictures hold at column x of file row `row`, as stored: a palette
// index for 1 and 4 bits, B, G, R (and alpha) bytes or a 5-5-5 value for the others.
std::uint32_t tall_value(std::uint16_t bits, std::uint32_t x, std::uint32_t row) {
  // The row is worked into each value so that a misplaced row shows. At 16 bits blue changes with
  // every row and green every 32, so a column repeats after 1024 rows: x = 1, row = 40 gives 1 <<
  // 10 | 1 << 5 | 9 = 1065. At 32 bits it repeats only after 65536 rows, more than the picture
  // has; the alpha byte stays 0.
  switch (bits) {
    case 1: return (x + row) % 2;
    case 4: return (x + row) % 16;
    case 16: return (x % 32) << 10 | (row / 32 % 32) << 5 | (x + row) % 32;
    default: return (x % 256) << 16 | (row / 256 % 256) << 8 | (x + row) % 256;
  }
}

// Turns the stored value into the colour expected on screen, apart from the decoder's own
// arithmetic. For 5-bit parts the added 15 rounds to the nearest: 16 gives (4080 + 15) / 31 = 132.
colour tall_colour(std::uint16_t bits, std::uint32_t x, std::uint32_t row) {
  const std::uint32_t value = tall_value(bits, x, row);
  const auto scaled = [](std::uint32_t five_bits) { return static_cast<std::uint8_t>((five_bits * 255 + 15) / 31); };
  switch (bits) {
    case 1: return value == 0 ? black : white;
    case 4: return {static_cast<std::uint8_t>(value * 16), static_cast<std::uint8_t>(255 - value * 16), 7};
    case 16: return {scaled(value >> 10 & 31), scaled(value >> 5 & 31), scaled(value & 31)};
    default:
      return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
              static_cast<std::uint8_t>(value)};
  }
}

bmp_description tall_picture(const tall_case& c) {
  const auto width = static_cast<std::uint32_t>(c.width);
  // `row` counts in file order from here on, so the same loop writes both directions; the sign of
  // the height goes into the header alone.
  const auto rows = static_cast<std::uint32_t>(c.height < 0 ? -c.height : c.height);
  // Bits rounded up to whole 32-bit words: 33 pixels of 1 bit give (33 + 31) / 32 * 4 = 8 bytes,
  // and 5 pixels of 32 bits give 191 / 32 * 4 = 20.
  const std::size_t stride = (width * c.bits + 31) / 32 * 4;
  bmp_description d{.width = c.width, .height = c.height, .bits = c.bits};
  if (c.bits == 1) d.palette = {black, white};
  // In row 0 the value at column i is i itself, so entry i becomes the colour of index i.
  if (c.bits == 4)
    for (std::uint32_t i = 0; i < 16; ++i) d.palette.push_back(tall_colour(4, i, 0));
  // The zeros matter: pixels of 1 and 4 bits are ORed into their shared bytes below, and the
  // padding is left as it is here.
  d.pixels.assign(stride * rows, 0);
  for (std::uint32_t row = 0; row < rows; ++row) {
    std::uint8_t* line = d.pixels.data() + row * stride;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t value = tall_value(c.bits, x, row);
      // The leftmost pixel is the highest bit: x = 32 goes to bit 7 of byte 4.
      if (c.bits == 1) line[x / 8] |= static_cast<std::uint8_t>(value << (7 - x % 8));
      if (c.bits == 4) line[x / 2] |= static_cast<std::uint8_t>(value << (x % 2 == 0 ? 4 : 0));
      // Lowest byte first. The condition on `c.bits` keeps the loop from running for the indexed
      // formats, whose pixels do not begin on whole bytes.
      for (std::uint32_t i = 0; c.bits >= 16 && i < c.bits / 8u; ++i)
        line[x * c.bits / 8 + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
  }
  return d;
}

// Every pixel of a tall picture; stops at the first that is wrong.
void expect_tall_pixels(const TBitmap& bitmap, const tall_case& c, const char* stage) {
  const std::int32_t rows = c.height < 0 ? -c.height : c.height;
  ASSERT_EQ(bitmap.Width(), c.width) << stage;
  ASSERT_EQ(bitmap.Height(), rows) << stage;
  for (std::int32_t y = 0; y < rows; ++y)
    for (std::int32_t x = 0; x < c.width; ++x) {
      // Undoes the file's order: in a bottom-up picture of 20000 rows the top line is file row
      // 19999, and in a top-down one it is row 0.
      const auto row = static_cast<std::uint32_t>(c.height < 0 ? y : rows - 1 - y);
      const colour want = tall_colour(c.bits, static_cast<std::uint32_t>(x), row);
      ASSERT_EQ(bitmap.Pixel(x, y), (platform::rgb{want.red, want.green, want.blue}))
          << stage << " pixel " << x << "," << y;
    }
}

class TallPicture : public testing::TestWithParam<tall_case> {};

// The same bytes go through decode() and through the file loader, so the two ways of reading are
// held to one expectation. An error in the first stage does not keep the second from running.
TEST_P(TallPicture, EveryRowLandsInPlaceFromMemoryAndFromAFile) {
  const tall_case& c = GetParam();
  const std::vector<std::uint8_t> file = make_bmp(tall_picture(c));
  TBitmap bitmap;
  platform::bmp::decode(file, bitmap);
  expect_tall_pixels(bitmap, c, "decoded");

  const std::string path = write_file(std::string("bmp_reader_") + c.name + ".bmp", file);
  platform::TPicture picture;
  picture.LoadFromFile(path);
  std::filesystem::remove(path);
  expect_tall_pixels(picture.Bitmap(), c, "loaded");
}

// Rows of 8 or 20 bytes: the buffer of 64 KiB takes 8192 or 3276 of them at a time, so the
// last part is short each time.
INSTANTIATE_TEST_SUITE_P(Table, TallPicture,
                         testing::Values(tall_case{"pal1_bottom_up", 1, 33, 20000},
                                         tall_case{"pal4_top_down", 4, 9, -20000},
                                         tall_case{"rgb16_bottom_up", 16, 3, 30000},
                                         tall_case{"rgb32_top_down", 32, 5, -10000}),
                         [](const testing::TestParamInfo<tall_case>& info) { return std::string(info.param.name); });

TEST(LongRunLengthStream, AbsoluteRunsAcrossTheReadBufferLandInPlace) {
  // 600 rows of one absolute run of 255 indices each: 156,000 bytes of RLE8 codes, 79,200 of
  // RLE4, so several runs straddle the ends of the 64 KiB buffer.
  constexpr int width = 255;
  constexpr int height = 600;
  for (const bool four_bits : {false, true}) {
    const int indices = four_bits ? 16 : 256;
    std::vector<std::uint8_t> codes;
    for (int row = 0; row < height; ++row) {
      // 255 is the longest run that the count byte can hold.
      codes.insert(codes.end(), {0, width});  // an absolute run of 255
      // RLE4 packs two pixels into a byte. With 255 pixels the last byte is made for x = 254 and
      // carries a low nibble that belongs to no pixel, so the run takes 128 bytes.
      for (int x = 0; x < width; x += four_bits ? 2 : 1) {
        const auto index = static_cast<std::uint8_t>((x + row) % indices);
        codes.push_back(four_bits ? static_cast<std::uint8_t>(index << 4 | (x + 1 + row) % indices) : index);
      }
      // Each row's codes begin at an even position, so the total length tells whether this run is
      // odd: 2 + 255 needs a pad byte, 2 + 128 does not.
      if (codes.size() % 2 == 1) codes.push_back(0);  // padded to an even length
      codes.insert(codes.end(), {0, 0});              // end of line
    }
    codes.insert(codes.end(), {0, 1});  // end of bitmap
    const std::vector<std::uint8_t> file = make_bmp({.width = width,
                                                     .height = height,
                                                     .bits = static_cast<std::uint16_t>(four_bits ? 4 : 8),
                                                     .compression = four_bits ? 2u : 1u,
                                                     .palette = palette_of(indices, {}),
                                                     .pixels = codes});
    TBitmap bitmap;
    platform::bmp::decode(file, bitmap);
    ASSERT_EQ(bitmap.Height(), height);
    // The palette is dark blue throughout and could not tell the pixels apart, so the stored
    // indices are compared, one byte a pixel for RLE4 as well.
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(bitmap.ScanLine(height - 1 - row)[x], (x + row) % indices)
            << (four_bits ? "RLE4" : "RLE8") << " pixel " << x << " of row " << row << " from the bottom";
  }
}

// ---------------------------------------------------------------------------------------------

TEST(Conversion, FillsAfterConvertingAnEightBitPictureAreExact) {
  // A palette without pure red, white or the grey: an indexed canvas would pick the nearest.
  TBitmap bitmap;
  platform::bmp::decode(make_bmp({.width = 5,
                                  .height = 3,
                                  .bits = 8,
                                  .colours_used = 2,
                                  .palette = {{200, 10, 10}, {100, 100, 90}},
                                  .pixels = std::vector<std::uint8_t>(8 * 3, 1)}),
                        bitmap);
  // Has to come before the fills: with 24 bits a pixel the canvas can store the brush's colour as
  // it is.
  bitmap.SetPixelFormat(platform::pf24bit);
  const std::vector<std::pair<platform::TColor, platform::rgb>> fills{
      {platform::clRed, {255, 0, 0}}, {platform::clWhite, {255, 255, 255}}, {platform::clGray, {128, 128, 128}}};
  for (std::size_t i = 0; i < fills.size(); ++i) {
    bitmap.Canvas().Brush.Color = fills[i].first;
    // The right and bottom edges are exclusive: the fill covers column i in rows 0 and 1, and row
    // 2 must keep the picture's own colour, which is checked below.
    bitmap.Canvas().FillRect({static_cast<std::int32_t>(i), 0, static_cast<std::int32_t>(i) + 1, 2});
  }
  for (std::size_t i = 0; i < fills.size(); ++i) {
    EXPECT_EQ(bitmap.Pixel(static_cast<std::int32_t>(i), 1), fills[i].second) << i;
    EXPECT_EQ(bitmap.Pixel(static_cast<std::int32_t>(i), 2), (platform::rgb{100, 100, 90})) << "below the fill";
  }
}

TEST(Conversion, EveryIndexOfAWidePictureBecomesItsPaletteColour) {
  // 13 pixels a row: one block of eight and five single pixels, 256 distinct colours.
  std::vector<colour> palette;
  // Red equals the index, so no two entries are alike; i * 37 wraps around within a byte.
  for (int i = 0; i < 256; ++i)
    palette.push_back(
        {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 37)});
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 3; ++y) {
    // Spreads the indices over the whole palette: the largest, 12 * 19 + 2 * 101 = 430, wraps to
    // 174.
    for (int x = 0; x < 13; ++x) pixels.push_back(static_cast<std::uint8_t>(x * 19 + y * 101));
    // 0xAA would itself be a valid index, so padding taken for a pixel would come out as a wrong
    // colour.
    pixels.insert(pixels.end(), 3, 0xAA);  // row padding
  }
  TBitmap bitmap;
  platform::bmp::decode(make_bmp({.width = 13, .height = 3, .bits = 8, .palette = palette, .pixels = pixels}), bitmap);
  // Kept from before the conversion, so the result is held against the indexed picture as well as
  // against the palette.
  std::vector<platform::rgb> before;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 13; ++x) before.push_back(bitmap.Pixel(x, y));
  bitmap.SetPixelFormat(platform::pf24bit);
  // 13 pixels take 39 bytes, which leaves a single byte of padding, number 39.
  ASSERT_EQ(bitmap.BytesPerLine(), 40u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 13; ++x) {
      // Rows are 16 bytes in the file and the last is the top one, so y = 0 starts at byte 32.
      const std::uint8_t index = pixels[static_cast<std::size_t>((2 - y) * 16 + x)];  // bottom-up in the file
      EXPECT_EQ(bitmap.Pixel(x, y), (platform::rgb{palette[index].red, palette[index].green, palette[index].blue}));
      EXPECT_EQ(bitmap.Pixel(x, y), before[static_cast<std::size_t>(y * 13 + x)]);
    }
    EXPECT_EQ(bitmap.ScanLine(y)[39], 0) << "padding of row " << y;
  }
}

TEST(Conversion, TwentyFourBitPictureIsNotConverted) {
  TBitmap bitmap;
  platform::bmp::decode(make_bmp({.width = 1, .height = 1, .pixels = {1, 2, 3, 0}}), bitmap);
  // The address of the row, not its content: if it is the same after the call, the buffer was
  // neither replaced nor moved.
  const std::uint8_t* before = bitmap.ScanLine(0);
  bitmap.SetPixelFormat(platform::pf24bit);
  EXPECT_EQ(bitmap.ScanLine(0), before);
  // The bytes 1, 2, 3 are blue, green, red, so they read as 3, 2, 1 here.
  EXPECT_EQ(bitmap.Pixel(0, 0), (platform::rgb{3, 2, 1}));
}

}  // namespace
