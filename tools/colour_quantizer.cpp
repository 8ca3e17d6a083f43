#include "tools/colour_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <unordered_map>
#include <utility>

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

// A run of entries that the variance cut treats as one palette colour.
struct box {
  std::size_t first;
  std::size_t last;  // one past the end
};

// The weight that an entry carries when the palette is chosen. The square root of its pixel
// count keeps the large, nearly flat areas of a drawing from taking every palette entry from
// the small, detailed ones.
double weight(const entry& e) { return std::sqrt(static_cast<double>(e.count)); }

// The weighted squared error of `b` in one channel around its weighted mean.
double channel_error(const std::vector<entry>& entries, box b, int c) {
  double total = 0, sum = 0, squares = 0;
  for (std::size_t i = b.first; i < b.last; ++i) {
    const double w = weight(entries[i]);
    const double v = channel(entries[i].colour, c);
    total += w, sum += w * v, squares += w * v * v;
  }
  return squares - sum * sum / total;
}

// The weighted squared error of `b` over all three channels: how badly one colour stands for it.
double box_error(const std::vector<entry>& entries, box b) {
  return channel_error(entries, b, 0) + channel_error(entries, b, 1) + channel_error(entries, b, 2);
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

// Sorts the entries of `b` along channel `c` and returns the split point (first < split < last)
// that leaves the least squared error in that channel on the two sides, with that error.
std::pair<std::size_t, double> best_split(std::vector<entry>& entries, box b, int c) {
  const auto first = entries.begin() + static_cast<std::ptrdiff_t>(b.first);
  const auto last = entries.begin() + static_cast<std::ptrdiff_t>(b.last);
  std::sort(first, last, [c](const entry& x, const entry& y) {
    return channel(x.colour, c) != channel(y.colour, c) ? channel(x.colour, c) < channel(y.colour, c)
                                                        : x.colour < y.colour;
  });
  double all_w = 0, all_s = 0, all_q = 0;
  for (auto it = first; it != last; ++it) {
    const double w = weight(*it), v = channel(it->colour, c);
    all_w += w, all_s += w * v, all_q += w * v * v;
  }
  double w = 0, s = 0, q = 0;
  std::size_t split = b.first + 1;
  double best = std::numeric_limits<double>::max();
  for (std::size_t i = b.first; i + 1 < b.last; ++i) {
    const double wi = weight(entries[i]), v = channel(entries[i].colour, c);
    w += wi, s += wi * v, q += wi * v * v;
    const double left = q - s * s / w;
    const double right = (all_q - q) - (all_s - s) * (all_s - s) / (all_w - w);
    if (left + right < best) best = left + right, split = i + 1;
  }
  return {split, best};
}

// Variance cut: splits the box that one colour represents worst, along the channel where a cut
// gains most, until there are `wanted` boxes or every box holds a single colour.
std::vector<platform::rgb> variance_cut(std::vector<entry> entries, std::size_t wanted) {
  std::vector<box> boxes = {{0, entries.size()}};
  std::vector<double> errors = {box_error(entries, boxes[0])};
  while (boxes.size() < wanted) {
    std::size_t chosen = boxes.size();
    double worst = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].last - boxes[i].first >= 2 && errors[i] > worst) worst = errors[i], chosen = i;
    if (chosen == boxes.size()) break;
    const box b = boxes[chosen];
    int channel_to_cut = 0;
    double least = std::numeric_limits<double>::max();
    for (int c = 0; c < 3; ++c) {
      // The gain of a cut in channel c: its error before minus the error of the two halves.
      const double before = channel_error(entries, b, c);
      const double after = best_split(entries, b, c).second;
      if (after - before < least) least = after - before, channel_to_cut = c;
    }
    const std::size_t split = best_split(entries, b, channel_to_cut).first;
    boxes[chosen] = {b.first, split};
    boxes.push_back({split, b.last});
    errors[chosen] = box_error(entries, boxes[chosen]);
    errors.push_back(box_error(entries, boxes.back()));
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
  // Neighbouring pixels mostly share a colour: count runs, not single pixels.
  for (std::size_t i = 0; i < image.pixels.size();) {
    const packed colour = pack(image.pixels[i]);
    std::size_t run = i + 1;
    while (run < image.pixels.size() && pack(image.pixels[run]) == colour) ++run;
    counts[colour] += static_cast<std::uint32_t>(run - i);
    i = run;
  }
  std::vector<entry> entries;
  entries.reserve(counts.size());
  for (const auto& [colour, count] : counts) entries.push_back({colour, count});
  // A fixed order, so that the same drawing always gives the same file.
  std::ranges::sort(entries, {}, &entry::colour);

  std::vector<platform::rgb> palette;
  if (entries.size() <= max_colours) {
    for (const entry& e : entries) palette.push_back(unpack(e.colour));
  } else {
    palette = variance_cut(entries, max_colours);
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
  // A palette entry that is nobody's nearest is dropped, so the file lists only colours used.
  std::array<bool, 256> used{};
  for (std::uint8_t index : out.pixels) used[index] = true;
  std::array<std::uint8_t, 256> moved_to{};
  std::vector<platform::rgb> kept;
  for (std::size_t i = 0; i < out.palette.size(); ++i)
    if (used[i]) moved_to[i] = static_cast<std::uint8_t>(kept.size()), kept.push_back(out.palette[i]);
  if (kept.size() != out.palette.size()) {
    for (std::uint8_t& index : out.pixels) index = moved_to[index];
    out.palette = std::move(kept);
  }
  return out;
}

}  // namespace colour_quantizer
