#pragma once
// Turns a true-colour drawing into a picture of palette indices with at most a given number of
// colours. A drawing that already has few enough colours keeps them exactly; otherwise a
// variance cut picks the palette and every colour maps to its nearest entry.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "tools/bmp_writer.h"

namespace colour_quantizer {

// A true-colour picture, rows top-down.
struct rgb_image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<platform::rgb> pixels;  // width * height of them
};

// The indexed form of `image` with 1 to `max_colours` (at most 256) palette entries, each used
// by some pixel, ordered from dark to light.
bmp_writer::indexed_image quantize(const rgb_image& image, std::size_t max_colours = 256);

}  // namespace colour_quantizer
