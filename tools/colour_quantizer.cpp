#include "tools/colour_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace colour_quantizer {

namespace {

using packed = std::uint32_t;

constexpr packed pack(platform::rgb c) { return (packed{c.red} << 16) | (packed{c.green} << 8) | packed{c.blue}; }
constexpr std::uint8_t channel(packed c, int which) { return static_cast<std::uint8_t>(c >> (16 - 8 * which)); }
constexpr platform::rgb unpack(packed c) { return {channel(c, 0), channel(c, 1), channel(c, 2)}; }

// One distinct colour of the drawing with the number of pixels that have it.
struct entry {
  packed colour;
  std::uint32_t count;
};

// A run of entries that the median cut treats as one palette colour.
struct box {
  std::size_t first;
  std::size_t last;  // one past the end
};

// Which channel spreads widest inside `b`, and how wide.
std::pair<int, int> widest_channel(const std::vector<entry>& entries, box b) {
  std::array<int, 3> low = {255, 255, 255};
  std::array<int, 3> high = {0, 0, 0};
  for (std::size_t i = b.first; i < b.last; ++i)
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min<int>(low[c], channel(entries[i].colour, c));
      high[c] = std::max<int>(high[c], channel(entries[i].colour, c));
    }
  int best = 0;
  for (int c = 1; c < 3; ++c)
    if (high[c] - low[c] > high[best] - low[best]) best = c;
  return {best, high[best] - low[best]};
}

// The pixel-weighted mean colour of `b`.
platform::rgb mean_colour(const std::vector<entry>& entries, box b) {
  std::array<std::uint64_t, 3> sum = {0, 0, 0};
  std::uint64_t total = 0;
  for (std::size_t i = b.first; i < b.last; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t{channel(entries[i].colour, c)} * entries[i].count;
    total += entries[i].count;
  }
  const auto mean = [&](int c) { return static_cast<std::uint8_t>((sum[c] + total / 2) / total); };
  return {mean(0), mean(1), mean(2)};
}

// Median cut: splits the box whose widest channel, weighted by its pixels, is largest, at the
// pixel median of that channel, until there are `wanted` boxes or none can be split.
std::vector<platform::rgb> median_cut(std::vector<entry> entries, std::size_t wanted) {
  std::vector<box> boxes = {{0, entries.size()}};
  while (boxes.size() < wanted) {
    std::size_t chosen = boxes.size();
    double best_score = 0;
    int chosen_channel = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].last - boxes[i].first < 2) continue;
      const auto [which, spread] = widest_channel(entries, boxes[i]);
      std::uint64_t pixels = 0;
      for (std::size_t e = boxes[i].first; e < boxes[i].last; ++e) pixels += entries[e].count;
      // The square root keeps large flat areas from taking every split.
      const double score = spread * std::sqrt(static_cast<double>(pixels));
      if (score > best_score) best_score = score, chosen = i, chosen_channel = which;
    }
    if (chosen == boxes.size()) break;
    const box b = boxes[chosen];
    const auto first = entries.begin() + static_cast<std::ptrdiff_t>(b.first);
    const auto last = entries.begin() + static_cast<std::ptrdiff_t>(b.last);
    std::sort(first, last, [c = chosen_channel](const entry& x, const entry& y) {
      return channel(x.colour, c) != channel(y.colour, c) ? channel(x.colour, c) < channel(y.colour, c)
                                                          : x.colour < y.colour;
    });
    std::uint64_t total = 0;
    for (auto it = first; it != last; ++it) total += it->count;
    std::uint64_t running = 0;
    std::size_t split = b.first;
    while (split < b.last - 1 && (running += entries[split].count) < total / 2) ++split;
    ++split;  // the lower half keeps at least one entry, the upper half too
    if (split >= b.last) split = b.last - 1;
    boxes[chosen] = {b.first, split};
    boxes.push_back({split, b.last});
  }
  std::vector<platform::rgb> palette;
  for (const box& b : boxes) palette.push_back(mean_colour(entries, b));
  return palette;
}

int distance(platform::rgb a, platform::rgb b) {
  const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  // Weighted roughly as the eye sees differences.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int luminance(platform::rgb c) { return 299 * c.red + 587 * c.green + 114 * c.blue; }

}  // namespace

bmp_writer::indexed_image quantize(const rgb_image& image, std::size_t max_colours) {
  if (max_colours < 1 || max_colours > 256) throw std::invalid_argument("max_colours must lie in 1..256");
  std::unordered_map<packed, std::uint32_t> counts;
  counts.reserve(4096);
  for (const platform::rgb& pixel : image.pixels) ++counts[pack(pixel)];
  std::vector<entry> entries;
  entries.reserve(counts.size());
  for (const auto& [colour, count] : counts) entries.push_back({colour, count});
  // A fixed order, so that the same drawing always gives the same file.
  std::ranges::sort(entries, {}, &entry::colour);

  std::vector<platform::rgb> palette;
  if (entries.size() <= max_colours) {
    for (const entry& e : entries) palette.push_back(unpack(e.colour));
  } else {
    palette = median_cut(entries, max_colours);
    std::ranges::sort(palette, {}, pack);
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
  }
  std::ranges::stable_sort(palette, {}, luminance);

  // Each distinct colour once to its nearest palette entry, then every pixel by lookup.
  std::unordered_map<packed, std::uint8_t> index_of;
  index_of.reserve(entries.size());
  for (const entry& e : entries) {
    const platform::rgb colour = unpack(e.colour);
    std::size_t best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size() && best_distance > 0; ++i)
      if (const int d = distance(colour, palette[i]); d < best_distance) best_distance = d, best = i;
    index_of.emplace(e.colour, static_cast<std::uint8_t>(best));
  }
  bmp_writer::indexed_image out{.width = image.width, .height = image.height, .palette = palette, .pixels = {}};
  out.pixels.reserve(image.pixels.size());
  packed last_colour = 0xFFFFFFFF;  // no real colour: the first pixel always looks up
  std::uint8_t last_index = 0;
  for (const platform::rgb& pixel : image.pixels) {
    const packed colour = pack(pixel);
    if (colour != last_colour) last_colour = colour, last_index = index_of.at(colour);
    out.pixels.push_back(last_index);
  }
  return out;
}

}  // namespace colour_quantizer
