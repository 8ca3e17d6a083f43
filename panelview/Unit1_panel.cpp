// The panel state and the button rules of Unit1 (see Unit1.h).

#include "panelview/Unit1.h"

#include <span>

#include "panelview/panel_groups.h"
#include "platform/core/color.h"

namespace Unit1 {

platform::DynamicArray<panel_geometry::control_rec> controls;
platform::DynamicArray<Algemeen::integers> groups;
std::int32_t step_counter = 0;

namespace {

// The canvas the rules paint on; set by start_up.
platform::TCanvas* surface = nullptr;

constexpr std::int32_t step_limit = 6;
// The six widest buttons keep the picture's own look at start-up.
constexpr std::int32_t first_unmarked = 58;
constexpr std::int32_t last_unmarked = 63;

// Needs the canvas from start_up: surface is null before that and again after finalize.
void fill(const platform::rect& area, platform::TColor color) {
  surface->Brush.Color = color;
  surface->FillRect(area);
}

void put_out(std::int32_t j) {
  controls[j].lit = false;
  fill(controls[j].lamp, platform::clWhite);
}

}  // namespace

std::int32_t kind_of_group(std::int32_t group) { return platform::checked_at(group_kinds, group); }

void start_up(platform::TCanvas& canvas) {
  surface = &canvas;
  const std::int32_t n = panel_geometry::control_count();
  controls.set_length(n);
  for (std::int32_t i = 0; i < n; ++i) {
    controls[i] = panel_geometry::get_control(i);
    surface->Brush.Color = platform::clGray;
    if (i < first_unmarked || i > last_unmarked) surface->FillRect(controls[i].button);
  }

  groups.set_length(panel_groups::group_count);
  // Fills rows 1 to 20; row 0 stays empty, so unlisted controls keep the group 0 they got from
  // get_control.
  panel_groups::build_groups(groups, groups.high());
  // Turns the member lists round, so that a press finds its group straight from the control:
  // groups[18] holds 117, which makes controls[117].group 18. This must follow the loop above,
  // which overwrites whole records.
  for (std::int32_t g = 0; g <= groups.high(); ++g)
    for (const std::int32_t m : groups[g]) controls[m].group = g;

  step_counter = 0;
}

// With controls empty, a later press or release loops over nothing and never reaches the null
// surface.
void finalize() {
  controls.set_length(0);
  groups.set_length(0);
  step_counter = 0;
  surface = nullptr;
}

// The right and bottom edges count here, while FillRect leaves them out: for a button from 10 to
// 20, x = 20 is a hit but is not painted.
bool point_in_rect(const platform::rect& button, std::int32_t x, std::int32_t y) {
  return button.left <= x && x <= button.right && button.top <= y && y <= button.bottom;
}

void paint_lamp(std::int32_t i) { fill(controls[i].lamp, controls[i].lit ? platform::clRed : platform::clWhite); }

void toggle(std::int32_t i) { controls[i].lit = !controls[i].lit; }

// Changes the group only when control i is unlit. It then puts out and repaints every member, i
// included, before marking i as lit; press paints that last lamp red.
void select_exclusive(std::int32_t i, second_press when_lit) {
  if (controls[i].lit) {
    if (when_lit == second_press::puts_out) controls[i].lit = false;
    return;
  }
  const std::int32_t group = controls[i].group;
  std::int32_t j = 0;
  for (const panel_geometry::control_rec& control : controls) {
    if (control.group == group) put_out(j);
    ++j;
  }
  controls[i].lit = true;
}

// Without Shift, i ends up as the only lit member. With Shift, lit direct neighbours stay on:
// pressing 115 in group 18 keeps 118 and 116 but puts out 117. A control is not its own neighbour,
// so i is put out in the loop and lit again after it.
void select_coupled(std::int32_t i, platform::TShiftState shift) {
  const std::int32_t g = controls[i].group;
  if (g != 18 && g != 19) return;

  // Whether a and b stand next to each other in the member list of group g.
  const auto are_neighbours = [g](std::int32_t a, std::int32_t b) {
    const Algemeen::integers& list = groups[g];
    // Starts at 1 because each step compares an entry with the one before it.
    for (std::int32_t p = 1; p <= list.high(); ++p)
      if ((list[p] == a && list[p - 1] == b) || (list[p] == b && list[p - 1] == a)) return true;
    return false;
  };

  for (std::int32_t j = 0; j < controls.length(); ++j) {
    if (controls[j].group != g) continue;
    const bool keep = shift.contains(platform::ssShift) && controls[j].lit && are_neighbours(j, i);
    if (!keep) put_out(j);
  }
  controls[i].lit = true;
}

// Keeps step_counter within -6 to 6: one more up at 6 gives 7, which is cut back to 6. The lamps
// show only the sign, so going down from 3 to 2 leaves the up lamp lit, and at 0 both are dark.
void count_up_down(std::int32_t i) {
  const std::int32_t down = panel_groups::counter_pair[0];
  const std::int32_t up = panel_groups::counter_pair[1];
  if (i == down) --step_counter;
  if (i == up) ++step_counter;
  if (step_counter < -step_limit) step_counter = -step_limit;
  if (step_counter > step_limit) step_counter = step_limit;

  controls[down].lit = step_counter < 0;
  controls[up].lit = step_counter > 0;
  paint_lamp(down);
  paint_lamp(up);
}

void press(std::int32_t x, std::int32_t y, platform::TShiftState shift) {
  // Every control is tested: the table guarantees that at most one contains the point.
  std::int32_t i = -1;
  for (const panel_geometry::control_rec& control : controls) {
    // Counted before the hit test can skip on, so that i always matches the record in hand.
    ++i;
    if (!point_in_rect(control.button, x, y)) continue;
    const std::int32_t kind = kind_of_group(control.group);
    switch (kind) {
      case kind_toggle: toggle(i); break;
      case kind_exclusive: select_exclusive(i, second_press::keeps_lit); break;
      case kind_exclusive_release: select_exclusive(i, second_press::puts_out); break;
      case kind_coupled: select_coupled(i, shift); break;
      case kind_momentary: controls[i].lit = true; break;
      case kind_up_down: count_up_down(i); break;
      default: break;  // inert
    }
    // The up/down rule paints its own two lamps.
    if (kind != kind_up_down) paint_lamp(i);
  }
}

// While Shift is held nothing changes, so a momentary control lit by press stays lit.
void release(std::int32_t x, std::int32_t y, platform::TShiftState shift) {
  if (shift.contains(platform::ssShift)) return;
  std::int32_t i = -1;
  for (const panel_geometry::control_rec& control : controls) {
    ++i;
    if (!point_in_rect(control.button, x, y)) continue;
    // A release over any other kind of button ends the whole release.
    if (kind_of_group(control.group) != kind_momentary) return;
    put_out(i);
  }
}

}  // namespace Unit1
