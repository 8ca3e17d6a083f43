#pragma once
// The fixed description of the panel's 124 controls: where each button lies on the panel
// picture (the area that reacts to the mouse) and where its indicator lamp lies (the area that
// is painted to show whether the control is lit).

#include <array>
#include <cstdint>

#include "platform/core/rect.h"

namespace panel_geometry {

// One control as the panel state keeps it.
struct control_rec {
  platform::rect button;  // reacts to presses and releases; all four edges count as inside
  platform::rect lamp;    // painted red while lit and white while not
  std::int32_t group = 0;
  bool lit = false;
};

// A stored row: button left, right, bottom, top, then lamp left, right, bottom, top. Each
// rectangle keeps its two x values first, then the larger y before the smaller one.
using geometry_row = std::array<std::int32_t, 8>;

inline constexpr std::size_t table_rows = 124;

// One row per control, indexed by control index, coordinates in pixels of "HC-2.bmp".
extern const std::array<geometry_row, table_rows> geometry_table;

// The number of controls, 124.
std::int32_t control_count();

// A fresh, unlit record of group 0 built from row `index`; ERangeError unless 0 <= index <= 123.
control_rec get_control(std::int32_t index);

}  // namespace panel_geometry
