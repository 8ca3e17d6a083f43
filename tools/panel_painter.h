#pragma once
// Draws the panel picture "HC-2.bmp" from the control table and the groups: a dark instrument
// panel with every group's buttons in one frame, each button a key with bevels and a shadow,
// each lamp a small dark window exactly on its lamp rectangle, and the title on a name plate.

#include <cstdint>
#include <vector>

#include "platform/core/rect.h"
#include "tools/bmp_writer.h"
#include "tools/colour_quantizer.h"

namespace panel_painter {

inline constexpr std::int32_t picture_width = 1562;
inline constexpr std::int32_t picture_height = 1037;

// One framed section: the frame's outer edge (left <= x < right, top <= y < bottom) and the
// controls inside it. Group 0 controls that stand close together share a frame of their own.
struct section_frame {
  platform::rect area;
  std::int32_t group = 0;
  std::vector<std::int32_t> members;
};

// Every frame of the panel: one per group 1 to 20, then the frames of the group 0 clusters.
std::vector<section_frame> section_frames();

// The whole drawing in true colour, picture_width x picture_height.
colour_quantizer::rgb_image paint_panel();

// The drawing as the picture that ships: 8 bits per pixel, at most 256 colours.
bmp_writer::indexed_image make_panel_picture();

}  // namespace panel_painter
