// The PNG writer and the icon files the build writes with it: every file read back by a small
// decoder of the test's own (chunks and their CRCs, the zlib stream inflated, each row's
// filter undone) must give exactly the pixels it was written from, and the desktop theme's
// icons, which software centres download, must stay small.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "panelview/resources/panelview_icon.h"
#include "platform/graphics/icon_rendering.h"
#include "tools/png_writer.h"

namespace {

using platform::rgba;

// Pixels run left to right from the top row down, so a decoded image compares directly with the
// vector handed to the encoder. The zero sides stand until a header chunk has been read.
struct decoded_image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<rgba> pixels;
};

// PNG numbers have the most significant byte first: 0, 0, 1, 44 reads as 300. A number cut off by
// the end of the data throws instead of reading past it.
std::uint32_t read_u32_big_endian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) throw std::runtime_error("file ends inside a number");
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         std::uint32_t{bytes[at + 3]};
}

// The predictor of filter type 4: whichever of left, above and upper left is nearest to
// left + above - upper left.
int paeth(int left, int above, int upper_left) {
  // With left 10, above 20 and upper left 12 the estimate is 18, the distances are 8, 2 and 6, and
  // above is returned.
  const int estimate = left + above - upper_left;
  const int to_left = std::abs(estimate - left), to_above = std::abs(estimate - above),
            to_upper_left = std::abs(estimate - upper_left);
  // Ties go to left, then above, then upper left. The format fixes this order; another would
  // decode some bytes differently from what was encoded.
  if (to_left <= to_above && to_left <= to_upper_left) return left;
  return to_above <= to_upper_left ? above : upper_left;
}

// Reads an 8-bit RGBA, non-interlaced PNG file; throws std::runtime_error on anything else.
decoded_image decode_png(const std::vector<std::uint8_t>& file) {
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), file.begin()))
    throw std::runtime_error("no PNG signature");
  decoded_image image;
  std::vector<std::uint8_t> stream;  // the IDAT chunks' data, joined
  bool ended = false;
  // A chunk is a length, a type, the data and a CRC, so it takes 12 bytes more than its data. Only
  // IEND ends the loop; in a file that stops after some other chunk, reading the next length
  // throws.
  for (std::size_t at = 8; !ended;) {
    const std::uint32_t length = read_u32_big_endian(file, at);
    if (length > file.size() - at - 12) throw std::runtime_error("chunk longer than the file");
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::uint8_t* data = file.data() + at + 8;
    // The CRC covers the type and the data but not the length field, hence the start at 4 and the
    // 4 extra bytes.
    const uLong crc = ::crc32(0, file.data() + at + 4, length + 4);
    if (crc != read_u32_big_endian(file, at + 8 + length)) throw std::runtime_error(type + " chunk: wrong CRC");
    if (type == "IHDR") {
      if (length != 13) throw std::runtime_error("header of the wrong length");
      const std::vector<std::uint8_t> header(data, data + length);
      image.width = static_cast<std::int32_t>(read_u32_big_endian(header, 0));
      image.height = static_cast<std::int32_t>(read_u32_big_endian(header, 4));
      // 8 bits, RGBA, deflate, the standard filters, no interlace.
      if (header[8] != 8 || header[9] != 6 || header[10] != 0 || header[11] != 0 || header[12] != 0)
        throw std::runtime_error("not 8-bit RGBA without interlace");
    } else if (type == "IDAT") {
      // The zlib stream may be split between IDAT chunks at any byte, so the pieces are joined
      // before anything is inflated.
      stream.insert(stream.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
      // This holds only for an IEND without data that is also the last thing in the file.
      if (at + 12 != file.size()) throw std::runtime_error("bytes after the end chunk");
    } else if ((type[0] & 0x20) == 0) {
      throw std::runtime_error("unknown critical chunk " + type);
    }
    at += 12 + length;
  }
  // Besides a missing header this catches sides of zero and those that turned negative in the
  // conversion to a signed number.
  if (image.width < 1 || image.height < 1) throw std::runtime_error("no header");

  const std::size_t stride = 4 * static_cast<std::size_t>(image.width);
  // Each row has a filter byte before its pixels. The one spare byte at the end lets a stream that
  // is a byte too long inflate and fail the exact count below: a 1 x 1 image has room for 6 bytes
  // and must fill 5.
  std::vector<std::uint8_t> rows((stride + 1) * static_cast<std::size_t>(image.height) + 1);
  uLongf inflated = rows.size();
  if (uncompress(rows.data(), &inflated, stream.data(), static_cast<uLong>(stream.size())) != Z_OK)
    throw std::runtime_error("the data is no complete zlib stream");
  if (inflated != rows.size() - 1) throw std::runtime_error("the data holds the wrong number of bytes");

  // The filters of the first row see a row of zeros above it.
  std::vector<std::uint8_t> previous(stride, 0), current(stride);
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * (stride + 1);
    for (std::size_t i = 0; i < stride; ++i) {
      // Four bytes back is the same channel of the pixel to the left, or 0 at the row's start. It
      // is read from the bytes already restored, so a row must be decoded from left to right.
      const int left = i >= 4 ? current[i - 4] : 0, above = previous[i], upper_left = i >= 4 ? previous[i - 4] : 0;
      int predicted = 0;
      switch (row[0]) {
        case 0: break;
        case 1: predicted = left; break;
        case 2: predicted = above; break;
        // The sum is an int and cannot wrap: 200 and 100 predict 150.
        case 3: predicted = (left + above) / 2; break;
        case 4: predicted = paeth(left, above, upper_left); break;
        default: throw std::runtime_error("unknown filter type");
      }
      // The cast keeps the sum modulo 256, as the filters require: 250 plus a prediction of 10
      // gives 4.
      current[i] = static_cast<std::uint8_t>(row[1 + i] + predicted);
    }
    for (std::size_t i = 0; i < stride; i += 4)
      image.pixels.push_back({current[i], current[i + 1], current[i + 2], current[i + 3]});
    // The finished row becomes the one above. The old bytes left in current are overwritten before
    // they are read.
    previous.swap(current);
  }
  return image;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

struct image_case {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::vector<rgba> pixels;
};

// Pixels from a fixed seed, so that nothing repeats for deflate to take advantage of.
std::vector<rgba> noise(std::size_t count) {
  // The standard fixes this generator's sequence, so every platform tests the same pixels.
  std::mt19937 generator(20261223);
  std::vector<rgba> pixels(count);
  for (rgba& pixel : pixels) {
    const std::uint32_t bits = generator();
    pixel = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
             static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  }
  return pixels;
}

TEST(PngWriter, EveryImageReadsBackAsItsPixels) {
  const std::vector<image_case> cases = {
      {"one see-through pixel", 1, 1, {{0, 0, 0, 0}}},
      {"one row, channels kept apart", 3, 1, {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 1}}},
      {"one column", 1, 3, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
      {"wide noise", 700, 3, noise(2100)},
      {"tall noise", 2, 4096, noise(8192)},
      {"one colour at the largest side", 4096, 1, std::vector<rgba>(4096, {7, 8, 9, 255})},
  };
  for (const image_case& c : cases) {
    SCOPED_TRACE(c.name);
    const decoded_image image = decode_png(png_writer::encode(c.width, c.height, c.pixels));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_TRUE(image.pixels == c.pixels);
  }
}

TEST(PngWriter, RefusesSizesOutOfRangeAndPixelCountsThatDoNotMatch) {
  struct refused_case {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::size_t pixel_count;
  };
  const std::vector<refused_case> cases = {
      {"no width", 0, 1, 0},
      {"negative height", 1, -1, 1},
      {"wider than the largest side", png_writer::max_side + 1, 1, png_writer::max_side + 1},
      {"a pixel short", 2, 2, 3},
      {"a pixel too many", 2, 2, 5},
  };
  for (const refused_case& c : cases) {
    // The count is given apart from the sides, so a case can break one rule alone: the image that
    // is too wide still has a matching number of pixels.
    const std::vector<rgba> pixels(c.pixel_count);
    EXPECT_THROW(png_writer::encode(c.width, c.height, pixels), std::invalid_argument) << c.name;
  }
}

TEST(IconFiles, HoldTheRenderingsOfTheDrawingAndStaySmall) {
  const platform::icon_picture drawing = panelview::main_icon.picture();
  std::uintmax_t total_bytes = 0;
  for (const std::int32_t size : platform::icon_theme_sizes) {
    const std::string size_name = std::to_string(size) + "x" + std::to_string(size);
    SCOPED_TRACE(size_name);
    const std::filesystem::path path =
        std::filesystem::path(PANEL_ICON_THEME_DIR) / size_name / "apps" / "panelview.png";
    const decoded_image image = decode_png(read_file(path));
    EXPECT_EQ(image.width, size);
    EXPECT_EQ(image.height, size);
    // The drawing is rendered afresh here, so an icon file left over from an earlier drawing
    // fails.
    EXPECT_TRUE(image.pixels == platform::render_icon(drawing, size).pixels);
    total_bytes += std::filesystem::file_size(path);
  }
  // Uncompressed, the six files took 359 KB; deflate makes them a few KB.
  EXPECT_LT(total_bytes, 20u * 1024u);
}

}  // namespace
