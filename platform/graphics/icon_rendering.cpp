// Scaling of the indexed icon drawing to RGBA renderings: pixel repetition at whole multiples,
// an exact area average (in integers, so every build gives the same bytes) at other sizes.

#include "platform/graphics/icon_rendering.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

rgba colour_of(const icon_colour& entry) {
  if (entry.transparent) return {};
  return {entry.colour.red, entry.colour.green, entry.colour.blue, 255};
}

icon_rendering repeat_pixels(const icon_picture& icon, std::int32_t size) {
  const std::int32_t step_x = size / icon.width;
  const std::int32_t step_y = size / icon.height;
  icon_rendering rendering{size, std::vector<rgba>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size))};
  for (std::int32_t y = 0; y < size; ++y)
    for (std::int32_t x = 0; x < size; ++x)
      rendering.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
          colour_of(icon.at(x / step_x, y / step_y));
  return rendering;
}

// How much of source pixel `source` the target pixel `target` covers along one axis, where
// `source_length` source pixels map onto `size` target pixels. The unit is 1/size of a source
// pixel, so a target pixel is source_length units long and a source pixel size units: every
// overlap is a whole number.
std::int64_t overlap(std::int32_t target, std::int32_t source, std::int32_t source_length, std::int32_t size) {
  const std::int64_t target_begin = std::int64_t{target} * source_length;
  const std::int64_t target_end = target_begin + source_length;
  const std::int64_t source_begin = std::int64_t{source} * size;
  const std::int64_t source_end = source_begin + size;
  return std::max<std::int64_t>(0, std::min(target_end, source_end) - std::max(target_begin, source_begin));
}

std::uint8_t rounded_quotient(std::uint64_t numerator, std::uint64_t denominator) {
  return static_cast<std::uint8_t>((numerator + denominator / 2) / denominator);
}

icon_rendering average_areas(const icon_picture& icon, std::int32_t size) {
  icon_rendering rendering{size, std::vector<rgba>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size))};
  // Each target pixel covers width x height units (see overlap).
  const std::uint64_t target_area = static_cast<std::uint64_t>(icon.width) * static_cast<std::uint64_t>(icon.height);
  for (std::int32_t y = 0; y < size; ++y) {
    const std::int32_t first_row = static_cast<std::int32_t>(std::int64_t{y} * icon.height / size);
    const std::int32_t last_row =
        static_cast<std::int32_t>((std::int64_t{y + 1} * icon.height + size - 1) / size);  // past the end
    for (std::int32_t x = 0; x < size; ++x) {
      const std::int32_t first_column = static_cast<std::int32_t>(std::int64_t{x} * icon.width / size);
      const std::int32_t last_column = static_cast<std::int32_t>((std::int64_t{x + 1} * icon.width + size - 1) / size);
      // Sums of weight x alpha and of weight x alpha x colour: the colours premultiplied.
      std::uint64_t alpha = 0, red = 0, green = 0, blue = 0;
      for (std::int32_t row = first_row; row < last_row; ++row) {
        const std::int64_t row_weight = overlap(y, row, icon.height, size);
        for (std::int32_t column = first_column; column < last_column; ++column) {
          const rgba source = colour_of(icon.at(column, row));
          const auto weight =
              static_cast<std::uint64_t>(row_weight * overlap(x, column, icon.width, size)) * source.alpha;
          alpha += weight;
          red += weight * source.red;
          green += weight * source.green;
          blue += weight * source.blue;
        }
      }
      rgba& target =
          rendering.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
      if (alpha == 0) continue;  // wholly see-through: stays {0, 0, 0, 0}
      target = {rounded_quotient(red, alpha), rounded_quotient(green, alpha), rounded_quotient(blue, alpha),
                rounded_quotient(alpha, target_area)};
    }
  }
  return rendering;
}

}  // namespace

icon_rendering render_icon(const icon_picture& icon, std::int32_t size) {
  if (size < 1 || size > largest_icon_size) throw std::invalid_argument("icon size out of range");
  if (icon.width < 1 || icon.height < 1 ||
      icon.pixels.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height))
    throw std::invalid_argument("empty or inconsistent icon drawing");
  if (size % icon.width == 0 && size % icon.height == 0) return repeat_pixels(icon, size);
  return average_areas(icon, size);
}

}  // namespace platform
