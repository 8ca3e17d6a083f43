#include "tools/panel_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "panelview/Algemeen.h"
#include "panelview/panel_geometry.h"
#include "panelview/panel_groups.h"
#include "tools/pixel_font.h"

namespace panel_painter {

namespace {

using platform::rect;

// ---------------------------------------------------------------------------------------------
// Colours and the canvas.

struct colour {
  float red = 0;
  float green = 0;
  float blue = 0;
};

constexpr colour hex(std::uint32_t value) {
  return {static_cast<float>((value >> 16) & 0xFF), static_cast<float>((value >> 8) & 0xFF),
          static_cast<float>(value & 0xFF)};
}

constexpr colour mix(colour a, colour b, float t) {
  return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

// Lighter towards white for a positive amount, darker towards black for a negative one.
constexpr colour shade(colour c, float amount) {
  return amount >= 0 ? mix(c, hex(0xFFFFFF), amount) : mix(c, hex(0x000000), -amount);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The length of (x, y); plain sqrt is plenty here and much quicker than std::hypot.
float length(float x, float y) { return std::sqrt(x * x + y * y); }

// A true-colour drawing surface; everything outside the picture is clipped away.
class canvas {
 public:
  canvas(std::int32_t width, std::int32_t height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

  // Lays `c` over pixel (x, y) with opacity `alpha` (0 leaves it, 1 replaces it).
  void blend(std::int32_t x, std::int32_t y, colour c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    colour& p = pixels_[index(x, y)];
    p = mix(p, c, std::min(alpha, 1.0f));
  }

  void set(std::int32_t x, std::int32_t y, colour c) { blend(x, y, c, 1); }

  // Fills left <= x < right, top <= y < bottom.
  void fill(const rect& r, colour c, float alpha = 1) {
    for (std::int32_t y = r.top; y < r.bottom; ++y)
      for (std::int32_t x = r.left; x < r.right; ++x) blend(x, y, c, alpha);
  }

  colour_quantizer::rgb_image to_image() const {
    colour_quantizer::rgb_image image{.width = width_, .height = height_, .pixels = {}};
    image.pixels.reserve(pixels_.size());
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    for (const colour& p : pixels_) image.pixels.push_back({byte(p.red), byte(p.green), byte(p.blue)});
    return image;
  }

 private:
  std::size_t index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  std::int32_t width_;
  std::int32_t height_;
  std::vector<colour> pixels_;
};

// Signed distance from the centre of pixel (x, y) to a rounded box covering `r` (half-open, as
// a fill) with corner radius `radius`: negative inside, positive outside.
float rounded_distance(const rect& r, float radius, std::int32_t x, std::int32_t y) {
  const float half_width = static_cast<float>(r.right - r.left) / 2;
  const float half_height = static_cast<float>(r.bottom - r.top) / 2;
  const float px = std::abs(static_cast<float>(x) + 0.5f - (static_cast<float>(r.left) + half_width));
  const float py = std::abs(static_cast<float>(y) + 0.5f - (static_cast<float>(r.top) + half_height));
  const float qx = px - (half_width - radius);
  const float qy = py - (half_height - radius);
  const float outside = length(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

rect grown(const rect& r, std::int32_t by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

rect united(const rect& a, const rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool intersects(const rect& a, const rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Calls paint(x, y, coverage) for each pixel that the rounded box `r` covers at least partly,
// with its antialiased coverage.
template <typename Paint>
void for_rounded(const rect& r, float radius, Paint paint) {
  for (std::int32_t y = r.top - 1; y <= r.bottom; ++y)
    for (std::int32_t x = r.left - 1; x <= r.right; ++x) {
      const float coverage = clamp01(0.5f - rounded_distance(r, radius, x, y));
      if (coverage > 0) paint(x, y, coverage);
    }
}

// A ring of `thickness` pixels just inside the edge of the rounded box `r`.
void stroke_rounded(canvas& surface, const rect& r, float radius, float thickness, colour c, float alpha) {
  for (std::int32_t y = r.top - 1; y <= r.bottom; ++y)
    for (std::int32_t x = r.left - 1; x <= r.right; ++x) {
      const float d = rounded_distance(r, radius, x, y);
      const float coverage = clamp01(std::min(0.5f - d, 0.5f + d + thickness));
      if (coverage > 0) surface.blend(x, y, c, coverage * alpha);
    }
}

// A soft shadow of the rounded box `r` moved by (dx, dy), fading out over `blur` pixels.
void soft_shadow(canvas& surface, const rect& r, float radius, std::int32_t dx, std::int32_t dy, float blur,
                 float alpha) {
  const rect moved = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  const auto reach = static_cast<std::int32_t>(std::ceil(blur)) + 1;
  for (std::int32_t y = moved.top - reach; y < moved.bottom + reach; ++y)
    for (std::int32_t x = moved.left - reach; x < moved.right + reach; ++x) {
      const float d = rounded_distance(moved, radius, x, y);
      const float t = clamp01(1 - (d + 1) / (blur + 1));
      if (t > 0) surface.blend(x, y, hex(0x000000), alpha * t * t);
    }
}

// ---------------------------------------------------------------------------------------------
// The panel's layout, taken from the control table and the groups.

struct control {
  rect button;
  rect lamp;
  std::int32_t group = 0;
};

std::vector<control> read_controls() {
  std::vector<control> controls;
  for (std::int32_t i = 0; i < panel_geometry::control_count(); ++i) {
    const panel_geometry::control_rec record = panel_geometry::get_control(i);
    controls.push_back({record.button, record.lamp, 0});
  }
  platform::DynamicArray<Algemeen::integers> groups;
  groups.set_length(panel_groups::group_count);
  panel_groups::build_groups(groups, panel_groups::group_count - 1);
  for (std::int32_t g = 0; g < groups.length(); ++g)
    for (std::int32_t p = 0; p < groups[g].length(); ++p) controls.at(static_cast<std::size_t>(groups[g][p])).group = g;
  return controls;
}

// The space a control takes on the drawing: its button and lamp with their bevels and shadows.
rect footprint(const control& c) {
  const rect button = {c.button.left - 2, c.button.top - 2, c.button.right + 4, c.button.bottom + 5};
  return united(button, grown(c.lamp, 2));
}

// Room between the outermost key or lamp of a section and its frame's outer edge.
constexpr std::int32_t frame_margin = 3;
// Group 0 controls closer than this share a frame, unless that frame would meet another.
constexpr std::int32_t cluster_distance = 40;

std::int32_t gap_between(const rect& a, const rect& b) {
  return std::max(std::max(b.left - a.right, a.left - b.right), std::max(b.top - a.bottom, a.top - b.bottom));
}

std::vector<section_frame> build_frames(const std::vector<control>& controls) {
  std::vector<section_frame> frames;
  const auto area_of = [&controls](const std::vector<std::int32_t>& members) {
    rect area = footprint(controls.at(static_cast<std::size_t>(members.front())));
    for (std::int32_t m : members) area = united(area, footprint(controls.at(static_cast<std::size_t>(m))));
    return grown(area, frame_margin);
  };
  for (std::int32_t g = 1; g < panel_groups::group_count; ++g) {
    section_frame frame{.area = {}, .group = g, .members = {}};
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (controls[i].group == g) frame.members.push_back(static_cast<std::int32_t>(i));
    if (frame.members.empty()) continue;
    frame.area = area_of(frame.members);
    frames.push_back(frame);
  }

  // Group 0: every control starts as a cluster of its own; the two closest clusters merge as
  // long as the merged frame stays clear of every group's frame and of the other clusters.
  std::vector<section_frame> clusters;
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i].group == 0) {
      const std::vector<std::int32_t> members = {static_cast<std::int32_t>(i)};
      clusters.push_back({.area = area_of(members), .group = 0, .members = members});
    }
  for (;;) {
    std::optional<std::pair<std::size_t, std::size_t>> best;
    std::int32_t best_gap = cluster_distance;
    for (std::size_t a = 0; a < clusters.size(); ++a)
      for (std::size_t b = a + 1; b < clusters.size(); ++b) {
        const std::int32_t gap = gap_between(clusters[a].area, clusters[b].area);
        if (gap >= best_gap) continue;
        const rect merged = united(clusters[a].area, clusters[b].area);
        bool clear = std::ranges::none_of(frames, [&](const section_frame& f) { return intersects(f.area, merged); });
        for (std::size_t c = 0; c < clusters.size() && clear; ++c)
          if (c != a && c != b && intersects(clusters[c].area, merged)) clear = false;
        if (clear) best_gap = gap, best = std::pair{a, b};
      }
    if (!best) break;
    auto& [a, b] = *best;
    clusters[a].members.insert(clusters[a].members.end(), clusters[b].members.begin(), clusters[b].members.end());
    std::ranges::sort(clusters[a].members);
    clusters[a].area = area_of(clusters[a].members);
    clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(b));
  }
  // Top to bottom, then left to right, so that the order does not depend on the merging.
  std::ranges::sort(clusters, [](const section_frame& x, const section_frame& y) {
    return std::pair{x.area.top, x.area.left} < std::pair{y.area.top, y.area.left};
  });
  frames.insert(frames.end(), clusters.begin(), clusters.end());

  for (std::size_t i = 0; i < frames.size(); ++i) {
    const rect& a = frames[i].area;
    if (a.left < 0 || a.top < 0 || a.right > picture_width || a.bottom > picture_height) {
      // A frame that would leave the picture is cut at its edge.
      frames[i].area = {std::max(a.left, 0), std::max(a.top, 0), std::min(a.right, picture_width),
                        std::min(a.bottom, picture_height)};
    }
    for (std::size_t j = i + 1; j < frames.size(); ++j)
      if (intersects(frames[i].area, frames[j].area)) throw std::logic_error("two section frames overlap");
  }
  return frames;
}

// ---------------------------------------------------------------------------------------------
// The drawing.

// The panel's own colours.
constexpr colour panel_top = hex(0x2A2C32);
constexpr colour panel_bottom = hex(0x17181C);
constexpr colour plate_colour = hex(0x2E3138);
constexpr colour trim_gold = hex(0xC2A46A);
constexpr colour trim_silver = hex(0x9EA3AC);
constexpr colour outline_colour = hex(0x08090B);
constexpr colour glass_top = hex(0x2A1B1B);
constexpr colour glass_bottom = hex(0x120C0C);

// Key colours, one per kind of section.
constexpr colour key_ivory = hex(0xE6DDC6);
constexpr colour key_silver = hex(0xA7ABB3);
constexpr colour key_amber = hex(0xD2903A);
constexpr colour key_red = hex(0xB23A32);
constexpr colour key_blue = hex(0x4C74A0);
constexpr colour key_green = hex(0x5E8C62);
constexpr colour key_black = hex(0x34363C);

// The face colour of a control's key: ivory for the large selectors, silver for the narrow
// columns, amber for the stand-alone buttons (black when tall), and a colour of its own for
// the smaller sections.
colour key_colour(const control& c) {
  switch (c.group) {
    case 0: return c.button.bottom - c.button.top > 60 ? key_black : key_amber;
    case 1:
    case 3:
    case 5:
    case 7:
    case 11:
    case 14:
    case 15: return key_ivory;
    case 2:
    case 4:
    case 6:
    case 8:
    case 12:
    case 13:
    case 16:
    case 19: return key_silver;
    case 9:
    case 10: return key_blue;
    case 17: return key_black;
    case 18: return key_green;
    case 20: return key_red;
    default: return key_silver;
  }
}

// A small deterministic generator for the brushed texture.
class noise {
 public:
  explicit noise(std::uint32_t seed) : state_(seed) {}
  // A value in [-1, 1).
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

void paint_background(canvas& surface) {
  noise random(20261222);
  for (std::int32_t y = 0; y < surface.height(); ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(surface.height() - 1);
    const colour base = mix(panel_top, panel_bottom, t);
    // Brushed metal: a slowly wandering brightness along each row, a little different per row.
    const float row_offset = random.next() * 1.2f;
    float wander = 0;
    for (std::int32_t x = 0; x < surface.width(); ++x) {
      wander = wander * 0.92f + random.next() * 0.25f;
      const float edge = std::min(static_cast<float>(x), static_cast<float>(surface.width() - 1 - x));
      const float vignette = -0.10f * clamp01(1 - edge / 60);
      surface.set(x, y, shade(base, (row_offset + wander * 2) / 100 + vignette));
    }
  }
  // A bright edge along the top, as on a metal panel's folded rim.
  for (std::int32_t x = 0; x < surface.width(); ++x) {
    surface.blend(x, 0, hex(0x6A6E76), 0.9f);
    surface.blend(x, 1, hex(0x4A4D54), 0.7f);
    surface.blend(x, 2, hex(0x000000), 0.3f);
  }
}

// Engraved lines across the panel wherever a wide band holds no control, between the rows of
// sections.
void paint_rules(canvas& surface, const std::vector<section_frame>& frames) {
  std::vector<bool> busy(static_cast<std::size_t>(surface.height()), false);
  for (const section_frame& f : frames)
    for (std::int32_t y = std::max(f.area.top, 0); y < std::min(f.area.bottom, surface.height()); ++y)
      busy[static_cast<std::size_t>(y)] = true;
  std::int32_t start = -1;
  for (std::int32_t y = 0; y <= surface.height(); ++y) {
    const bool free = y < surface.height() && !busy[static_cast<std::size_t>(y)];
    if (free && start < 0) start = y;
    if (!free && start >= 0) {
      // Only the gaps between rows of sections, not the free margin above the first one.
      if (y - start >= 30 && start > 0 && y < surface.height()) {
        const std::int32_t line = (start + y) / 2;
        for (std::int32_t x = 18; x < surface.width() - 18; ++x) {
          const float fade =
              clamp01(std::min(static_cast<float>(x - 18), static_cast<float>(surface.width() - 18 - x)) / 80);
          surface.blend(x, line, hex(0x050506), 0.75f * fade);
          surface.blend(x, line + 1, hex(0x5A5E66), 0.45f * fade);
        }
      }
      start = -1;
    }
  }
}

// A section's frame: a raised plate with a soft shadow, a fine gold trim for a group and a
// silver one for stand-alone buttons.
void paint_frame(canvas& surface, const section_frame& frame) {
  const float radius = 5;
  // A frame cut at the picture's edge runs on past it, so that it looks cut, not squeezed.
  const std::int32_t past = 8;
  rect r = frame.area;
  if (r.left <= 0) r.left -= past;
  if (r.top <= 0) r.top -= past;
  if (r.right >= picture_width) r.right += past;
  if (r.bottom >= picture_height) r.bottom += past;
  soft_shadow(surface, r, radius, 0, 2, 3, 0.35f);
  // The plate, a shade lighter than the panel, lit from above.
  const float height = static_cast<float>(r.bottom - r.top);
  for_rounded(r, radius, [&](std::int32_t x, std::int32_t y, float coverage) {
    const float t = clamp01(static_cast<float>(y - r.top) / height);
    surface.blend(x, y, shade(plate_colour, 0.05f - 0.10f * t), coverage);
  });
  const colour trim = frame.group == 0 ? trim_silver : trim_gold;
  stroke_rounded(surface, r, radius, 1, trim, 0.75f);
  stroke_rounded(surface, grown(r, -1), radius - 1, 1, hex(0x000000), 0.35f);
}

// A key: a dark outline just outside the button, a soft shadow below it and the face exactly
// on the button's fill area, with a light top, lit left edge, shaded right edge and a deep lip.
void paint_key(canvas& surface, const rect& b, colour face) {
  soft_shadow(surface, grown(b, 1), 2, 1, 3, 3, 0.6f);
  for (std::int32_t y = b.top - 1; y <= b.bottom; ++y)
    for (std::int32_t x = b.left - 1; x <= b.right; ++x) {
      const bool corner = (x == b.left - 1 || x == b.right) && (y == b.top - 1 || y == b.bottom);
      surface.blend(x, y, outline_colour, corner ? 0.45f : 1.0f);
    }
  const std::int32_t width = b.right - b.left;
  const std::int32_t height = b.bottom - b.top;
  // The lip is the key's front, seen below its top surface.
  const std::int32_t lip = std::clamp(height / 6, 2, 6);
  const std::int32_t top_rows = height - lip;
  for (std::int32_t y = b.top; y < b.bottom; ++y) {
    const std::int32_t row = y - b.top;
    const float t = static_cast<float>(row) / static_cast<float>(std::max(top_rows - 1, 1));
    for (std::int32_t x = b.left; x < b.right; ++x) {
      const std::int32_t column = x - b.left;
      // Across the key: slightly hollow, lighter in the middle than at the sides.
      const float u = 2 * (static_cast<float>(column) + 0.5f) / static_cast<float>(width) - 1;
      float amount = 0;
      if (row < top_rows) {
        // The top surface: brightest at its upper edge, gently darker towards the front, with a
        // soft sheen a quarter of the way down.
        amount = 0.08f - 0.16f * t + 0.05f - 0.10f * u * u;
        amount += 0.07f * clamp01(1 - std::abs(t - 0.25f) / 0.15f);
        if (row == 0)
          amount = 0.50f;
        else if (row == 1)
          amount = std::max(amount, 0.26f);
        if (row == top_rows - 1) amount += 0.10f;  // the edge above the front catches the light
        if (column == 0)
          amount += 0.22f;
        else if (column == 1)
          amount += 0.08f;
        else if (column == width - 1)
          amount -= 0.32f;
        else if (column == width - 2)
          amount -= 0.12f;
      } else {
        // The front: darker downwards, its sides darker still.
        const float depth = static_cast<float>(row - top_rows) / static_cast<float>(lip);
        amount = -0.30f - 0.28f * depth - 0.08f * u * u;
        if (column == 0)
          amount += 0.08f;
        else if (column == width - 1)
          amount -= 0.12f;
      }
      surface.set(x, y, shade(face, amount));
    }
  }
  // Rounded corners, antialiased against the outline.
  const float radius = 2.5f;
  for (std::int32_t y = b.top; y < b.bottom; ++y)
    for (std::int32_t x = b.left; x < b.right; ++x) {
      const bool near_corner = (x - b.left < 3 || b.right - 1 - x < 3) && (y - b.top < 3 || b.bottom - 1 - y < 3);
      if (!near_corner) continue;
      const float outside = clamp01(0.5f + rounded_distance(b, radius, x, y));
      surface.blend(x, y, outline_colour, outside);
    }
}

// A lamp: a dark glass window exactly on the lamp rectangle, set into the panel with a dark
// upper and a lit lower rim.
void paint_lamp(canvas& surface, const rect& l) {
  for (std::int32_t x = l.left - 1; x <= l.right; ++x) {
    surface.blend(x, l.top - 1, hex(0x000000), 0.9f);
    surface.blend(x, l.bottom, hex(0x70737A), 0.8f);
  }
  for (std::int32_t y = l.top; y < l.bottom; ++y) {
    surface.blend(l.left - 1, y, hex(0x000000), 0.8f);
    surface.blend(l.right, y, hex(0x5C5F66), 0.7f);
  }
  const float height = static_cast<float>(l.bottom - l.top);
  for (std::int32_t y = l.top; y < l.bottom; ++y) {
    const colour glass = mix(glass_top, glass_bottom, static_cast<float>(y - l.top) / std::max(height - 1, 1.0f));
    for (std::int32_t x = l.left; x < l.right; ++x) surface.set(x, y, glass);
  }
  // A faint reflection along the top of the glass.
  for (std::int32_t x = l.left + 1; x < l.right - 1; ++x) surface.blend(x, l.top, hex(0x5A4444), 0.35f);
}

// Text in the pixel font, each font pixel a `scale` x `scale` square, engraved: a dark copy one
// pixel up and left under a light one.
void paint_text(canvas& surface, std::int32_t left, std::int32_t top, std::string_view text, std::int32_t scale,
                std::int32_t spacing, colour c, float alpha) {
  const auto draw = [&](std::int32_t dx, std::int32_t dy, colour ink, float a) {
    std::int32_t x0 = left + dx;
    for (char character : text) {
      const pixel_font::glyph g = pixel_font::glyph_of(character);
      for (std::int32_t row = 0; row < pixel_font::glyph_height; ++row)
        for (std::int32_t column = 0; column < pixel_font::glyph_width; ++column)
          if (g[static_cast<std::size_t>(row)] & (0x10 >> column))
            surface.fill(
                {x0 + column * scale, top + dy + row * scale, x0 + (column + 1) * scale, top + dy + (row + 1) * scale},
                ink, a);
      x0 += (pixel_font::glyph_width + spacing) * scale;
    }
  };
  draw(0, 1, hex(0x000000), 0.6f * alpha);
  draw(0, 0, c, alpha);
}

// Text in the pixel font drawn as a dot matrix of round, lit dots with a soft glow.
void paint_dot_text(canvas& surface, float left, float top, std::string_view text, float pitch, float radius,
                    colour c) {
  float x0 = left;
  for (char character : text) {
    const pixel_font::glyph g = pixel_font::glyph_of(character);
    for (std::int32_t row = 0; row < pixel_font::glyph_height; ++row)
      for (std::int32_t column = 0; column < pixel_font::glyph_width; ++column) {
        const bool on = g[static_cast<std::size_t>(row)] & (0x10 >> column);
        const float cx = x0 + (static_cast<float>(column) + 0.5f) * pitch;
        const float cy = top + (static_cast<float>(row) + 0.5f) * pitch;
        const float reach = radius + 2;
        for (auto y = static_cast<std::int32_t>(cy - reach); y <= static_cast<std::int32_t>(cy + reach); ++y)
          for (auto x = static_cast<std::int32_t>(cx - reach); x <= static_cast<std::int32_t>(cx + reach); ++x) {
            const float d = length(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            const float coverage = clamp01(radius + 0.5f - d);
            if (on) {
              // A lit dot: brighter in the middle.
              surface.blend(x, y, shade(c, 0.25f * clamp01(1 - d / radius) - 0.15f), coverage);
            } else {
              // An unlit dot: a faint dimple, as on a real dot-matrix plate.
              surface.blend(x, y, hex(0x000000), 0.22f * coverage);
            }
          }
      }
    x0 += static_cast<float>(pixel_font::glyph_width + 1) * pitch;
  }
}

// The name plate with the title, in the free corner at the bottom left.
void paint_name_plate(canvas& surface, const std::vector<section_frame>& frames) {
  const std::string_view title = "HC-2";
  const float pitch = 11;
  const float text_width = static_cast<float>(pixel_font::text_width(title)) * pitch;
  const float text_height = pixel_font::glyph_height * pitch;
  const rect plate = {60, 868, 60 + static_cast<std::int32_t>(text_width) + 60,
                      868 + static_cast<std::int32_t>(text_height) + 74};
  for (const section_frame& f : frames)
    if (intersects(grown(plate, 8), f.area)) throw std::logic_error("the name plate would cover a section");
  soft_shadow(surface, plate, 6, 0, 3, 5, 0.5f);
  for_rounded(plate, 6, [&](std::int32_t x, std::int32_t y, float coverage) {
    const float t = static_cast<float>(y - plate.top) / static_cast<float>(plate.bottom - plate.top);
    surface.blend(x, y, mix(hex(0x121316), hex(0x0B0B0D), t), coverage);
  });
  stroke_rounded(surface, plate, 6, 1, trim_gold, 0.8f);
  stroke_rounded(surface, grown(plate, -3), 4, 1, trim_gold, 0.25f);
  paint_dot_text(surface, static_cast<float>(plate.left) + 30, static_cast<float>(plate.top) + 22, title, pitch, 4.2f,
                 trim_gold);
  const std::string_view caption = "CONTROL PANEL";
  const std::int32_t caption_width = pixel_font::text_width(caption, 2) * 2;
  paint_text(surface, (plate.left + plate.right - caption_width) / 2, plate.bottom - 30, caption, 2, 2, trim_silver,
             0.8f);
}

// A perforated grille: rows of round holes, every other row shifted by half a pitch, each hole
// dark with a lit lower rim; the holes fade out towards the grille's edge.
void paint_grille(canvas& surface, const rect& area, const std::vector<section_frame>& frames) {
  for (const section_frame& f : frames)
    if (intersects(grown(area, 6), f.area)) throw std::logic_error("a grille would cover a section");
  const float pitch = 9;
  const float radius = 2.6f;
  const float row_pitch = pitch * 0.866f;
  const float width = static_cast<float>(area.right - area.left);
  const float height = static_cast<float>(area.bottom - area.top);
  const auto rows = static_cast<std::int32_t>(height / row_pitch);
  for (std::int32_t row = 0; row < rows; ++row) {
    const float cy = static_cast<float>(area.top) + (static_cast<float>(row) + 0.5f) * row_pitch +
                     (height - static_cast<float>(rows) * row_pitch) / 2;
    const float shift = (row % 2) ? pitch / 2 : 0;
    const auto columns = static_cast<std::int32_t>((width - shift) / pitch);
    for (std::int32_t column = 0; column < columns; ++column) {
      const float cx = static_cast<float>(area.left) + shift + (static_cast<float>(column) + 0.5f) * pitch +
                       (width - shift - static_cast<float>(columns) * pitch) / 2;
      // The holes near the edge are drawn fainter, so the grille ends softly.
      const float edge = std::min({cx - static_cast<float>(area.left), static_cast<float>(area.right) - cx,
                                   cy - static_cast<float>(area.top), static_cast<float>(area.bottom) - cy});
      const float strength = 0.35f + 0.65f * clamp01(edge / 24);
      for (auto y = static_cast<std::int32_t>(cy - radius - 2); y <= static_cast<std::int32_t>(cy + radius + 2); ++y)
        for (auto x = static_cast<std::int32_t>(cx - radius - 2); x <= static_cast<std::int32_t>(cx + radius + 2);
             ++x) {
          const float px = static_cast<float>(x) + 0.5f - cx;
          const float py = static_cast<float>(y) + 0.5f - cy;
          const float rim = clamp01(radius + 0.5f - length(px, py - 0.8f));
          surface.blend(x, y, hex(0x6A6E76), 0.45f * strength * rim);
          const float hole = clamp01(radius + 0.5f - length(px, py));
          surface.blend(x, y, hex(0x030304), 0.9f * strength * hole);
        }
    }
  }
}

// A round screw head with a slot, for the panel's corners.
void paint_screw(canvas& surface, float cx, float cy) {
  const float radius = 6;
  for (auto y = static_cast<std::int32_t>(cy - radius - 3); y <= static_cast<std::int32_t>(cy + radius + 4); ++y)
    for (auto x = static_cast<std::int32_t>(cx - radius - 3); x <= static_cast<std::int32_t>(cx + radius + 4); ++x) {
      const float px = static_cast<float>(x) + 0.5f - cx;
      const float py = static_cast<float>(y) + 0.5f - cy;
      const float d = length(px, py);
      const float shadow = clamp01(radius + 2.5f - length(px - 1, py - 2));
      surface.blend(x, y, hex(0x000000), 0.4f * shadow);
      const float coverage = clamp01(radius + 0.5f - d);
      if (coverage <= 0) continue;
      // Lit from the top left.
      const float light = 0.35f * clamp01(0.5f - (px + py) / (2.8f * radius));
      colour head = shade(hex(0x7C8088), light - 0.1f * clamp01(d / radius));
      // The slot, slanted a little.
      const float across = std::abs(px * 0.26f - py * 0.97f);
      if (across < 1.0f && d < radius - 1) head = hex(0x1A1B1E);
      surface.blend(x, y, head, coverage);
    }
}

}  // namespace

std::vector<section_frame> section_frames() { return build_frames(read_controls()); }

colour_quantizer::rgb_image paint_panel() {
  const std::vector<control> controls = read_controls();
  const std::vector<section_frame> frames = build_frames(controls);
  canvas surface(picture_width, picture_height);
  paint_background(surface);
  paint_rules(surface, frames);
  for (const section_frame& f : frames) paint_frame(surface, f);
  paint_name_plate(surface, frames);
  paint_grille(surface, {34, 56, 170, 226}, frames);
  paint_grille(surface, {1424, 800, 1538, 1000}, frames);
  for (const auto& [x, y] :
       {std::pair{16.0f, 16.0f}, std::pair{1545.0f, 16.0f}, std::pair{16.0f, 1020.0f}, std::pair{1545.0f, 1020.0f}})
    paint_screw(surface, x, y);
  for (const control& c : controls) paint_key(surface, c.button, key_colour(c));
  // Lamps last: nothing drawn later may touch the lamp windows.
  for (const control& c : controls) paint_lamp(surface, c.lamp);
  return surface.to_image();
}

bmp_writer::indexed_image make_panel_picture() { return colour_quantizer::quantize(paint_panel()); }

}  // namespace panel_painter
