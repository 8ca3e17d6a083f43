// The mapping between device pixels and picture pixels, and the drawing through it (see
// picture_mapping.h). All of it is integer arithmetic on K = numerator / denominator, so that
// painting, hit testing and repainting agree on every pixel.

#include "platform/forms/picture_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/bitmap.h"

namespace platform {

namespace {

// Division that rounds towards minus infinity, for a positive divisor.
std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

std::int64_t ceil_div(std::int64_t value, std::int64_t divisor) { return -floor_div(-value, divisor); }

// A pixel of a 24-bit row (blue, green, red) as 0xFFRRGGBB.
std::uint32_t rgb32(const std::uint8_t* pixel) {
  return 0xFF000000u | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
}

// `weight` 256ths of `second`, the rest of `first`, channel by channel and rounded: red and blue
// side by side in one word, green in another, so that no channel carries into the next.
std::uint32_t blend(std::uint32_t first, std::uint32_t second, std::int32_t weight) {
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t red_blue = ((first & 0xFF00FFu) * (256 - w) + (second & 0xFF00FFu) * w + 0x800080u) >> 8;
  const std::uint32_t green = ((first & 0xFF00u) * (256 - w) + (second & 0xFF00u) * w + 0x8000u) >> 8;
  return 0xFF000000u | (red_blue & 0xFF00FFu) | (green & 0xFF00u);
}

// One row of device pixels from a picture row, through the table of columns.
void expand_row(const std::uint8_t* row, const std::vector<picture_mapping::sample>& columns, std::uint32_t* out) {
  // Runs of device pixels show the same picture pixel: its colour is made once a run.
  std::int32_t last = -1;
  std::uint32_t colour = 0;
  for (std::size_t x = 0; x < columns.size(); ++x) {
    const picture_mapping::sample& column = columns[x];
    if (column.weight != 0) {
      out[x] = blend(rgb32(row + 3 * static_cast<std::size_t>(column.first)),
                     rgb32(row + 3 * static_cast<std::size_t>(column.second)), column.weight);
      continue;
    }
    if (column.first != last) {
      last = column.first;
      colour = rgb32(row + 3 * static_cast<std::size_t>(last));
    }
    out[x] = colour;
  }
}

}  // namespace

std::int32_t picture_mapping::ratio_units(double ratio) {
  if (!(ratio > 0) || !std::isfinite(ratio)) return ratio_unit;
  return static_cast<std::int32_t>(std::clamp(std::lround(ratio * ratio_unit), 1L, 64L * ratio_unit));
}

picture_mapping::picture_mapping(std::int32_t ratio, std::int32_t zoom_percent)
    : ratio_(std::max(ratio, 1)), zoom_(std::max(zoom_percent, 1)) {}

double picture_mapping::scale() const noexcept {
  return static_cast<double>(numerator()) / static_cast<double>(denominator());
}

std::int64_t picture_mapping::picture_at(std::int64_t device) const noexcept {
  // floor((c + 1/2 + o) / K), everything times 2 * denominator: (2c + 1) * denominator, and
  // 2o * denominator = (s - 1) * denominator = (ratio - ratio_unit) * 100.
  const std::int64_t shift = zoom_ == 100 ? (std::int64_t{ratio_} - ratio_unit) * 100 : 0;
  return floor_div((2 * device + 1) * denominator() + shift, 2 * numerator());
}

std::int64_t picture_mapping::device_at(std::int64_t picture) const noexcept {
  return floor_div(picture * numerator(), denominator());
}

picture_mapping::blend_point picture_mapping::blend_at(std::int64_t device) const noexcept {
  // The picture scaled up by N: the device pixel's centre lies at u = (c + 1/2) N / K - 1/2 in
  // the pixels of that picture, between its pixels floor(u) and floor(u) + 1.
  const std::int64_t n = ceil_div(numerator(), denominator());
  const std::int64_t value = (2 * device + 1) * n * denominator() - numerator();
  const std::int64_t divisor = 2 * numerator();
  const std::int64_t lower = floor_div(value, divisor);
  return {floor_div(lower, n), floor_div(lower + 1, n),
          static_cast<std::int32_t>((value - lower * divisor) * 256 / divisor)};
}

std::int64_t picture_mapping::device_size(std::int64_t length) const noexcept {
  return ceil_div(length * numerator(), denominator());
}

std::pair<std::int64_t, std::int64_t> picture_mapping::sources(std::int64_t device) const noexcept {
  if (!blends()) {
    const std::int64_t pixel = picture_at(device);
    return {pixel, pixel};
  }
  const blend_point point = blend_at(device);
  return {point.first, point.weight > 0 ? point.second : point.first};
}

picture_mapping::sample picture_mapping::sample_at(std::int64_t device, std::int32_t length) const noexcept {
  const auto clamped = [length](std::int64_t pixel) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixel, 0, std::max(length - 1, 0)));
  };
  sample result;
  if (!blends()) {
    result.first = result.second = clamped(picture_at(device));
    return result;
  }
  const blend_point point = blend_at(device);
  result.first = clamped(point.first);
  result.second = clamped(point.second);
  // Beyond an edge both sources are the edge's pixel, and nothing is blended.
  if (result.first != result.second) result.weight = point.weight;
  if (result.weight == 0) result.second = result.first;
  return result;
}

std::pair<std::int64_t, std::int64_t> picture_mapping::device_span(std::int64_t first,
                                                                   std::int64_t last) const noexcept {
  if (first >= last) {
    const std::int64_t at = device_at(first);
    return {at, at};
  }
  // Both ends of a device pixel's sources grow with it: from an estimate, step to the first
  // device pixel that draws from `first` or beyond, and past the last one that draws from
  // below `last`. The estimates are off by at most K and the shift.
  std::int64_t begin = device_at(first) - 1;
  while (sources(begin).second >= first) --begin;
  while (sources(begin).second < first) ++begin;
  std::int64_t end = device_at(last) + 1;
  while (sources(end).first < last) ++end;
  while (sources(end - 1).first >= last) --end;
  return {begin, end};
}

void copy_row_as_rgb32(const std::uint8_t* from, std::size_t width, std::uint32_t* to) {
  // Four pixels at a time: their twelve bytes, read as three little-endian words, give the four
  // 0xFFRRGGBB values by shifts alone, which the compiler turns into whole-word loads. That is
  // two to three times as fast as putting each pixel together from its bytes, which the first
  // frame, all of it converted, waits for.
  const auto word = [](const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
  };
  constexpr std::uint32_t opaque = 0xFF000000;
  std::size_t x = 0;
  for (; x + 4 <= width; x += 4, from += 12) {
    // B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3
    const std::uint32_t first = word(from), second = word(from + 4), third = word(from + 8);
    to[x] = opaque | first;
    to[x + 1] = opaque | first >> 24 | second << 8;
    to[x + 2] = opaque | second >> 16 | third << 16;
    to[x + 3] = opaque | third >> 8;
  }
  for (; x < width; ++x, from += 3) to[x] = rgb32(from);
}

void render_picture(const TBitmap& picture, const picture_mapping& mapping, const rect& area, std::uint32_t* pixels,
                    std::ptrdiff_t stride, render_scratch& scratch) {
  const std::int32_t width = area.right - area.left;
  const std::int32_t height = area.bottom - area.top;
  if (width <= 0 || height <= 0 || picture.Empty()) return;
  const auto columns = static_cast<std::size_t>(width);
  const bool copies_rows = mapping.one_to_one() && area.left >= 0 && area.right <= picture.Width();
  if (!copies_rows) {
    scratch.columns.resize(columns);
    for (std::size_t x = 0; x < columns; ++x)
      scratch.columns[x] = mapping.sample_at(area.left + static_cast<std::int64_t>(x), picture.Width());
  }
  const auto row_of = [&](std::int32_t y, std::uint32_t* out) {
    if (copies_rows)
      copy_row_as_rgb32(picture.ScanLine(y) + 3 * static_cast<std::size_t>(area.left), columns, out);
    else
      expand_row(picture.ScanLine(y), scratch.columns, out);
  };
  picture_mapping::sample previous{-1, -1, -1};
  const std::uint32_t* previous_row = nullptr;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    const picture_mapping::sample source = mapping.sample_at(std::int64_t{area.top} + y, picture.Height());
    // Zoomed in, device rows come in runs that show the same picture row.
    if (previous_row && source == previous) {
      std::memcpy(row, previous_row, columns * sizeof *row);
      continue;
    }
    if (source.weight == 0) {
      row_of(source.first, row);
    } else {
      scratch.upper.resize(columns);
      scratch.lower.resize(columns);
      row_of(source.first, scratch.upper.data());
      row_of(source.second, scratch.lower.data());
      for (std::size_t x = 0; x < columns; ++x) row[x] = blend(scratch.upper[x], scratch.lower[x], source.weight);
    }
    previous = source;
    previous_row = row;
  }
}

}  // namespace platform
