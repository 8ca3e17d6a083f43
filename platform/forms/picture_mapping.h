#pragma once
// The one mapping between device pixels and picture pixels that painting, hit testing and
// repainting share, at a device pixel ratio s (device pixels per pixel of the window system's
// coordinates) and a zoom z. A picture pixel is K = s * z device pixels wide and high; along
// each axis the same rule holds, counted from the picture's corner:
//
//   a device pixel c hits, and is drawn from, the picture pixel floor((c + 1/2 + o) / K),
//   the one whose area holds the device pixel's centre, where o = (s - 1) / 2 at the natural
//   size and 0 at any other zoom.
//
// At the natural size on a screen whose ratio is 1 (every Windows screen, the usual X one)
// that is device pixel c = picture pixel c. At the natural size on a ratio s that is not 1,
// the shift o makes a device pixel hit the picture pixel nearest to its position in the
// window system's coordinates, as a window system that rounds a pointer's position hands it
// in. Where K is whole, each picture pixel is a solid block of K x K device pixels. Elsewhere
// (but at the natural size, which is drawn by the rule above alone) the picture is scaled up by
// N = ceil(K) with each pixel repeated, then reduced to K bilinearly: a device pixel takes the
// colour of its picture pixel, except where an edge between two picture pixels passes through
// it, where it blends the two; so no edge is blurred over more than one device pixel. Below
// 100 % (N = 1) that is a plain bilinear reduction.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/rect.h"

namespace platform {

class TBitmap;

class picture_mapping {
 public:
  // The device pixel ratio in 1/ratio_unit: 1.25, 1.5, 4/3 and 1.75 are whole numbers of them.
  static constexpr std::int32_t ratio_unit = 960;
  // The ratio `ratio` as the mapping counts it: the nearest whole number of units, at least one.
  static std::int32_t ratio_units(double ratio);

  // At a ratio of `ratio` units and a zoom of `zoom_percent` per cent (both positive).
  picture_mapping(std::int32_t ratio, std::int32_t zoom_percent);

  std::int32_t ratio() const noexcept { return ratio_; }
  std::int32_t zoom() const noexcept { return zoom_; }
  // Device pixels per picture pixel, K.
  double scale() const noexcept;
  // Each device pixel shows the picture pixel of the same number: K = 1 and no shift.
  bool one_to_one() const noexcept { return ratio_ == ratio_unit && zoom_ == 100; }
  // K is whole: every picture pixel is a solid square of device pixels.
  bool whole() const noexcept { return numerator() % denominator() == 0; }

  // The picture pixel that device pixel `device` shows and hits, along either axis.
  std::int64_t picture_at(std::int64_t device) const noexcept;
  // floor(picture * K): where a picture's corner at design pixel `picture` lies in device pixels.
  std::int64_t device_at(std::int64_t picture) const noexcept;
  // ceil(length * K): the device pixels that an area `length` picture pixels long takes. At the
  // natural size on a ratio that is not 1, the shift leaves its last device pixel or so to
  // what lies behind the picture.
  std::int64_t device_size(std::int64_t length) const noexcept;
  // The device pixels [first, second) whose colour comes, in whole or in part, from any of the
  // picture pixels [first, last).
  std::pair<std::int64_t, std::int64_t> device_span(std::int64_t first, std::int64_t last) const noexcept;

  // Where the colour of device pixel `device` comes from along one axis of a picture
  // `length` pixels long: `weight` 256ths of picture pixel `second`, the rest of `first`.
  struct sample {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t weight = 0;
    friend bool operator==(const sample&, const sample&) = default;
  };
  sample sample_at(std::int64_t device, std::int32_t length) const noexcept;

 private:
  // K = numerator / denominator.
  std::int64_t numerator() const noexcept { return std::int64_t{ratio_} * zoom_; }
  static constexpr std::int64_t denominator() noexcept { return std::int64_t{ratio_unit} * 100; }
  // Whether a device pixel's colour blends two picture pixels (see the top of this file).
  bool blends() const noexcept { return zoom_ != 100 && !whole(); }
  // Where a blending device pixel's centre falls: between picture pixels `first` and `second`
  // (unclamped), `weight` 256ths of the way.
  struct blend_point {
    std::int64_t first;
    std::int64_t second;
    std::int32_t weight;
  };
  blend_point blend_at(std::int64_t device) const noexcept;
  // The smallest and largest picture pixel that device pixel `device` draws from, unclamped.
  std::pair<std::int64_t, std::int64_t> sources(std::int64_t device) const noexcept;

  std::int32_t ratio_;
  std::int32_t zoom_;
};

// What render_picture reuses from one call to the next, so that painting allocates nothing once
// the view's size is known: a table of columns, and two rows for the blend of two rows.
struct render_scratch {
  std::vector<picture_mapping::sample> columns;
  std::vector<std::uint32_t> upper;
  std::vector<std::uint32_t> lower;
};

// Writes the device pixels `area` of `picture` (24 bits per pixel, not empty) shown through
// `mapping`, counted from the picture's corner, as 0xFFRRGGBB rows `stride` pixels apart. A
// device pixel beyond the picture takes the colour of its nearest edge.
void render_picture(const TBitmap& picture, const picture_mapping& mapping, const rect& area, std::uint32_t* pixels,
                    std::ptrdiff_t stride, render_scratch& scratch);

// Copies `width` pixels of a 24-bit row from `from` as 0xFFRRGGBB into `to`: the mapping's own
// case of K = 1, which the natural size on a ratio of 1 takes.
void copy_row_as_rgb32(const std::uint8_t* from, std::size_t width, std::uint32_t* to);

}  // namespace platform
