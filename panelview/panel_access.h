#pragma once
// The panel's controls as the keyboard, screen readers and touch reach them: the order in
// which Tab goes through the panel's sections, one explicit table, since a section's buttons
// are spread over the panel and no sort by their rectangles reads in a sensible order; a name
// for each control made from its section, and its role by the section's kind. Every way in
// ends in the form's own press and release at the control's middle, as a click does.

#include <array>
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace panel_access {

// A stop of Tab: a group of the panel (1 to 20), or a stand-alone button of group 0.
struct tab_stop {
  std::int32_t group = 0;     // 0: the stand-alone button `control`
  std::int32_t control = -1;  // for group 0 only
};

// The sections in the order Tab goes through them: the panel's rows from the top, each from
// the left, a block's upper row before its lower one.
// clang-format off
inline constexpr std::array<tab_stop, 40> tab_order = {{
    {0, 16}, {0, 15}, {0, 11}, {0, 40}, {0, 41}, {0, 39},
    {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8},
    {9}, {10}, {0, 51}, {0, 50}, {0, 68}, {11}, {12}, {13}, {0, 123}, {20}, {14},
    {0, 83}, {0, 95}, {15}, {16}, {17},
    {0, 112}, {0, 106}, {0, 107}, {0, 108}, {0, 109}, {18}, {0, 111}, {0, 122}, {0, 120}, {19},
}};
// clang-format on

// The name of control `control` in section `stop` (an entry of tab_order), at `position`
// (from 0) among the section's `count` controls: "Selector 3, button 2 of 4".
std::string control_name(const tab_stop& stop, std::int32_t position, std::int32_t count);

// The panel's controls as parts of its picture, once the panel state has started (none before):
// each control's button, role and name, the sections in tab_order, and its lit flag as its
// state.
platform::image_parts panel_parts();

// Gives `image` (the panel's Image1) the panel's parts.
void describe_panel(platform::TImage& image);

}  // namespace panel_access
