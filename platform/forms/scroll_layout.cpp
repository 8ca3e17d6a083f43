// The scrolling of a form's client area (see scroll_layout.h).

#include "platform/forms/scroll_layout.h"

#include <algorithm>
#include <limits>

#include "platform/forms/screen_scale.h"

namespace platform {

namespace {

// Held in 64 bits so that it can bound 64-bit values without a cast.
constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();

}  // namespace

scroll_bars_layout lay_out_scroll_bars(scroll_size content, scroll_size client, scroll_bar_thickness thickness) {
  // In 64 bits, so that no size the backend reports can overflow a difference.
  const std::int64_t extent[2] = {content.width, content.height};
  // A negative client size counts as no room.
  const std::int64_t room[2] = {std::max(client.width, 0), std::max(client.height, 0)};
  const std::int64_t bar[2] = {std::max(thickness.horizontal, 0), std::max(thickness.vertical, 0)};
  scroll_bars_layout layout;
  bool& horizontal = layout.needed[0];
  bool& vertical = layout.needed[1];
  horizontal = extent[0] > room[0];
  vertical = extent[1] > room[1];
  // The horizontal bar takes height from the client area, the vertical one width.
  if (horizontal && !vertical) vertical = extent[1] > room[1] - bar[0];
  // One recheck per direction is enough, as a bar once needed stays needed. With content 290 x
  // 500, a client area of 300 x 200 and bars 17 thick, only the vertical bar is needed at first.
  // It leaves 283 of the width, less than 290, so the horizontal bar follows; the pages become 283
  // and 183, the ranges 7 and 317.
  if (vertical && !horizontal) horizontal = extent[0] > room[0] - bar[1];
  const std::int64_t page[2] = {std::max<std::int64_t>(room[0] - (vertical ? bar[1] : 0), 0),
                                std::max<std::int64_t>(room[1] - (horizontal ? bar[0] : 0), 0)};
  for (int index = 0; index < 2; ++index) {
    layout.page[index] = clamped_to_int32(page[index]);
    layout.range[index] =
        layout.needed[index] ? clamped_to_int32(std::max<std::int64_t>(extent[index] - page[index], 0)) : 0;
  }
  return layout;
}

std::int32_t clamp_scroll_position(std::int64_t position, std::int32_t range) {
  // std::clamp needs its lower bound not to exceed the upper one, hence the max on the range.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, std::max(range, 0)));
}

// At 144 dpi for a form designed at 96 the step is 20 * 144 / 96 = 30. The lower bound of 1 keeps
// a tiny ratio from giving a step that moves nothing.
std::int32_t line_step(std::int32_t dpi, std::int32_t designed_dpi) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(scaled_for_dpi(designed_line_step, designed_dpi, dpi), 1, int32_max));
}

const wheel_convention& convention_of(wheel_platform platform) {
  for (const wheel_convention& convention : wheel_conventions)
    if (convention.platform == platform) return convention;
  // A platform without a row of its own gets the first one.
  return wheel_conventions.front();
}

// Adds back the room taken by the bars of the last lay_out, so call this before lay_out replaces
// them; otherwise their thickness would be counted wrongly. A reported width of 283 beside a
// vertical bar of 17 is stored as 300.
void scroll_area::set_client_inside_bars(scroll_size client) {
  client_ = {clamped_to_int32(std::int64_t{client.width} + (layout_.needed[1] ? thickness_.vertical : 0)),
             clamped_to_int32(std::int64_t{client.height} + (layout_.needed[0] ? thickness_.horizontal : 0))};
}

std::int32_t scroll_area::extent(backend::scroll_bar which) const {
  return which == backend::scroll_bar::horizontal ? content_.width : content_.height;
}

// After lay_out has shrunk a range, passing the present position here pulls it back inside. At the
// end of the range, a request for more returns false.
bool scroll_area::move_to(backend::scroll_bar which, std::int64_t position) {
  const std::int32_t clamped = clamp_scroll_position(position, range(which));
  const bool moved = clamped != position_[index(which)];
  position_[index(which)] = clamped;
  return moved;
}

// Only computes the target; move_to does the moving. The sums are 64-bit, so a page added near the
// 32-bit limit is clamped rather than overflowing.
std::int32_t scroll_area::step_target(backend::scroll_bar which, scroll_step step) const {
  const std::int64_t from = position(which);
  switch (step) {
    case scroll_step::line_back: return clamp_scroll_position(from - line_step_, range(which));
    case scroll_step::line_forward: return clamp_scroll_position(from + line_step_, range(which));
    case scroll_step::page_back: return clamp_scroll_position(from - page(which), range(which));
    case scroll_step::page_forward: return clamp_scroll_position(from + page(which), range(which));
    case scroll_step::to_start: return 0;
    case scroll_step::to_end: return range(which);
  }
  return position(which);
}

wheel_modifier wheel_effect(TShiftState keys, wheel_kind wheel, const wheel_convention& convention) {
  wheel_modifier effect = wheel_modifier::none;
  if (keys.contains(ssCtrl))
    effect = convention.control;
  else if (keys.contains(ssShift))
    effect = convention.shift;
  // Only the vertical wheel turns sideways or zooms.
  if ((effect == wheel_modifier::sideways || effect == wheel_modifier::zoom) && wheel != wheel_kind::vertical)
    effect = wheel_modifier::none;
  return effect;
}

// Moves no bar but updates the kept fraction, so call it once per turn. With 3 lines of 20 pixels,
// a quarter notch (amount -30) on the vertical wheel gives 30 * 60 = 1800, or 15 pixels.
std::optional<wheel_move> scroll_area::wheel_target(const wheel_turn& turn, const wheel_convention& convention) {
  const wheel_modifier effect = wheel_effect(turn.keys, turn.wheel, convention);
  if (effect == wheel_modifier::zoom) return std::nullopt;

  const bool horizontal = turn.wheel == wheel_kind::tilt || effect == wheel_modifier::sideways;
  const backend::scroll_bar bar = horizontal ? backend::scroll_bar::horizontal : backend::scroll_bar::vertical;
  // The vertical wheel turned away from the user, or sideways to the left, scrolls back.
  const std::int64_t sign = turn.wheel == wheel_kind::vertical ? -1 : 1;
  const bool by_page = effect == wheel_modifier::page || turn.setting.page;
  // A notch moves at most as far as a position can reach, which keeps the products below in
  // 64 bits.
  const std::int64_t per_notch = std::min<std::int64_t>(
      by_page ? page(bar) : std::int64_t{std::max(turn.setting.lines, 0)} * line_step_, int32_max);
  if (per_notch <= 0) return std::nullopt;  // a setting of no lines: the wheel does not scroll

  std::int64_t& rest = wheel_rest_[index(bar)];
  const std::int64_t amount = sign * turn.amount * per_notch;  // in 120ths of a pixel
  // With 80 kept and a turn of -200, dropping the rest leaves -80 after one pixel back; keeping it
  // leaves 0.
  if (convention.turning_back_drops_rest && ((rest < 0 && amount > 0) || (rest > 0 && amount < 0))) rest = 0;
  rest += amount;
  std::int64_t pixels = rest / wheel_notch;
  // Division and remainder both round towards zero, so the rest keeps its sign and both directions
  // behave alike.
  rest %= wheel_notch;
  // Tests the key's effect, not by_page: a page chosen in the user's setting still keeps its
  // fraction.
  if (effect == wheel_modifier::page) rest = 0;
  // Whatever exceeds the page is dropped, not carried into the next turn.
  if (convention.at_most_a_page) pixels = std::clamp<std::int64_t>(pixels, -page(bar), page(bar));
  if (pixels == 0) return std::nullopt;
  return wheel_move{bar, clamp_scroll_position(std::int64_t{position(bar)} + pixels, range(bar))};
}

key_command command_of(const backend::key_event& event) {
  using backend::key;
  using backend::scroll_bar;
  const bool control = event.keys.contains(ssCtrl);
  // Every case in here returns, so Ctrl with an arrow or page key never scrolls.
  if (control) {
    switch (event.which) {
      case key::plus:
      case key::equals: return {view_command::zoom_in};
      case key::minus: return {view_command::zoom_out};
      case key::zero: return {view_command::natural_size};
      default: return {};
    }
  }
  if (event.keys.contains(ssAlt)) return {};
  // Shift is not tested, so it leaves these keys' steps unchanged.
  switch (event.which) {
    case key::left: return {view_command::step, scroll_bar::horizontal, scroll_step::line_back};
    case key::right: return {view_command::step, scroll_bar::horizontal, scroll_step::line_forward};
    case key::up: return {view_command::step, scroll_bar::vertical, scroll_step::line_back};
    case key::down: return {view_command::step, scroll_bar::vertical, scroll_step::line_forward};
    case key::page_up: return {view_command::step, scroll_bar::vertical, scroll_step::page_back};
    case key::page_down: return {view_command::step, scroll_bar::vertical, scroll_step::page_forward};
    default: return {};
  }
}

}  // namespace platform
