#pragma once
// The panel's behaviour: the state of all controls, built at start-up, and the rules that turn
// each mouse press and release on the panel picture into lit flags and lamp paints, by the
// kind of the pressed control's group. Everything it shows it shows by filling rectangles of
// the surface that start-up is given.
//
// The form that feeds these routines is declared in Unit1_form.h.

#include <array>
#include <cstdint>

#include "panelview/Algemeen.h"
#include "panelview/panel_geometry.h"
#include "platform/core/shift_state.h"
#include "platform/graphics/canvas.h"

namespace Unit1 {

// How the controls of a group behave, by kind code:
//   kind_toggle             each press inverts the lit flag
//   kind_exclusive          one of N; pressing the lit control again changes nothing
//   kind_exclusive_release  one of N; pressing the lit control puts it out
//   kind_coupled            one of N; with Shift a lit list neighbour stays lit beside it
//   kind_momentary          lit from a press until a release without Shift over it
//   kind_up_down            steps a counter from -6 to +6 whose sign the two lamps show
//   kind_inert              a press changes nothing (so does code 4 and every code above 6)
inline constexpr std::int32_t kind_toggle = 0;
inline constexpr std::int32_t kind_exclusive = 1;
inline constexpr std::int32_t kind_exclusive_release = 2;
inline constexpr std::int32_t kind_coupled = 3;
inline constexpr std::int32_t kind_momentary = 5;
inline constexpr std::int32_t kind_up_down = 6;
inline constexpr std::int32_t kind_inert = 9;

// The kind of each group, by group number 0 to 20.
inline constexpr std::array<std::int32_t, 21> group_kinds = {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                                             1, 1, 1, 1, 1, 1, 9, 3, 6, 5};

// The kind of group `group`; ERangeError unless 0 <= group <= 20.
std::int32_t kind_of_group(std::int32_t group);

// What pressing the lit control of a one-of-N group does.
enum class second_press : std::uint8_t { keeps_lit, puts_out };

// The state, empty until start_up fills it, released by finalize.
extern platform::DynamicArray<panel_geometry::control_rec> controls;
extern platform::DynamicArray<Algemeen::integers> groups;
extern std::int32_t step_counter;  // the up/down counter of group 19, -6 to +6

// Builds the state on `surface` and marks every button area but 58 to 63 grey. The rules draw
// on `surface` from then on, so it must live as long as the state.
void start_up(platform::TCanvas& surface);
// Releases the state; presses and releases do nothing afterwards.
void finalize();

// A mouse press at picture pixel (x, y).
void press(std::int32_t x, std::int32_t y, platform::TShiftState shift);
// A mouse release at picture pixel (x, y), which may lie outside the picture.
void release(std::int32_t x, std::int32_t y, platform::TShiftState shift);

// The hit test: all four edges of `button` belong to it.
bool point_in_rect(const platform::rect& button, std::int32_t x, std::int32_t y);
// Fills the lamp of control i red if it is lit, white if not.
void paint_lamp(std::int32_t i);
void toggle(std::int32_t i);
void select_exclusive(std::int32_t i, second_press when_lit);
void select_coupled(std::int32_t i, platform::TShiftState shift);
void count_up_down(std::int32_t i);

}  // namespace Unit1
