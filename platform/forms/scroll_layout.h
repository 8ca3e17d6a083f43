#pragma once
// The scrolling of a form's client area as plain arithmetic on plain numbers: which scroll bars
// a content needs, their pages and ranges, where a position may lie, how far a click on an
// arrow moves, how far a turn of the wheel moves under the user's setting and the keys held,
// and what the keys do. The form's view (form_view.h) keeps a scroll_area with the facts its
// window reports; all lengths are device pixels.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/shift_state.h"
#include "platform/forms/backend.h"

namespace platform {

// A size in pixels.
struct scroll_size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const scroll_size&, const scroll_size&) = default;
};

// The thickness of the bars: the height of the horizontal one, the width of the vertical one.
struct scroll_bar_thickness {
  std::int32_t horizontal = 0;
  std::int32_t vertical = 0;
};

// The bars a content needs in a client area, and what follows from them; each array is indexed
// horizontal, vertical.
struct scroll_bars_layout {
  std::array<bool, 2> needed{};
  // The client area's length along each bar once the needed bars have taken their room.
  std::array<std::int32_t, 2> page{};
  // The largest position of each bar: the content beyond the page, 0 where no bar is needed.
  std::array<std::int32_t, 2> range{};
};

// The bars that `content` needs in a client area of `client` without any bar: a bar appears
// where the content is larger than the room left beside the other bar, and one bar takes room
// that may make the other needed too.
scroll_bars_layout lay_out_scroll_bars(scroll_size content, scroll_size client, scroll_bar_thickness thickness);

// `position` brought within 0 and `range` (a negative range counts as 0).
std::int32_t clamp_scroll_position(std::int64_t position, std::int32_t range);

// How far a click on an arrow moves: 20 pixels on the screen the form was designed for, scaled
// as the form is on a screen with `dpi` pixels per inch (the fraction dropped), so that it
// covers the same part of the content at every scale.
inline constexpr std::int32_t designed_line_step = 20;
std::int32_t line_step(std::int32_t dpi, std::int32_t designed_dpi);

// What a click on a scroll bar, or a key, asks for.
enum class scroll_step : std::uint8_t { line_back, line_forward, page_back, page_forward, to_start, to_end };

using backend::wheel_kind;
using backend::wheel_notch;
using backend::wheel_platform;
using backend::wheel_setting;

// What a key held during a turn does to it.
enum class wheel_modifier : std::uint8_t {
  none,
  sideways,  // the vertical wheel scrolls horizontally
  page,      // a notch moves a page, whatever the setting
  zoom,      // the vertical wheel zooms, a step of the ladder a notch (zoom_ladder.h)
};

// Each platform's conventions, as its own programs behave:
//
//   platform  Shift     Ctrl   at most a page a turn   turning back drops the fraction kept
//   Windows   sideways  zoom   no                      no
//   Linux     page      zoom   yes                     yes    (as Qt's scroll areas do)
//
// Ctrl wins over Shift: Ctrl+Shift zooms too, as image viewers and browsers do. A notch that a
// key makes a page keeps no fraction for the next turn. Both backends hand every turn, over
// the content or over a bar, to the core, which follows its platform's row.
struct wheel_convention {
  wheel_platform platform;
  wheel_modifier shift;
  wheel_modifier control;
  bool at_most_a_page;
  bool turning_back_drops_rest;
};
inline constexpr std::array<wheel_convention, 2> wheel_conventions = {{
    {wheel_platform::windows, wheel_modifier::sideways, wheel_modifier::zoom, false, false},
    {wheel_platform::linux_qt, wheel_modifier::page, wheel_modifier::zoom, true, true},
}};
const wheel_convention& convention_of(wheel_platform platform);
// What the keys held make of a turn of `wheel` under `convention`.
wheel_modifier wheel_effect(TShiftState keys, wheel_kind wheel, const wheel_convention& convention);

// One turn of the wheel as the backend hands it in.
struct wheel_turn {
  wheel_kind wheel = wheel_kind::vertical;
  std::int32_t amount = 0;  // in 120ths of a notch
  TShiftState keys;         // the keys held
  wheel_setting setting;    // the user's setting for this wheel
};

// Where a turn of the wheel takes a bar.
struct wheel_move {
  backend::scroll_bar bar = backend::scroll_bar::vertical;
  std::int32_t position = 0;
};

// What a key does to a form's view, the same on every platform:
//
//   key                  without Ctrl or Alt           with Ctrl (Shift or not)
//   Left, Right          a line step sideways          -
//   Up, Down             a line step up or down        -
//   Page Up, Page Down   a page step up or down        -
//   Plus, =              -                             zoom in a step
//   Minus                -                             zoom out a step
//   0                    -                             the natural size
//
// A step glides where the bar is Smooth, as a click on the bar's arrow does. Zooming by a key
// keeps the picture point at the middle of the client area where it is. Where an image has
// parts (form_view.h), Tab, the arrows, Home, End, Space and Enter without Ctrl or Alt go to
// its focus first, and the arrows no longer scroll; every other key means nothing to the view.
enum class view_command : std::uint8_t { none, step, zoom_in, zoom_out, natural_size };
struct key_command {
  view_command command = view_command::none;
  backend::scroll_bar bar = backend::scroll_bar::vertical;  // for a step
  scroll_step step = scroll_step::line_forward;
};
key_command command_of(const backend::key_event& event);

// The scroll bars of one window: the facts the backend reports (content, client area, bar
// thickness, line step), the bars' positions, and what the wheel has turned but not yet
// scrolled. Positions stay within 0 and each bar's range.
class scroll_area {
 public:
  void set_content(scroll_size content) { content_ = content; }
  // The client area as it would be without any bar.
  void set_client_without_bars(scroll_size client) { client_ = client; }
  // The client area as the window reports it, less the bars it shows now.
  void set_client_inside_bars(scroll_size client);
  void set_thickness(scroll_bar_thickness thickness) { thickness_ = thickness; }
  void set_line_step(std::int32_t pixels) { line_step_ = pixels; }

  // Works out the bars again from the facts; positions are left for move_to to clamp.
  void lay_out() { layout_ = lay_out_scroll_bars(content_, client_, thickness_); }

  bool shown(backend::scroll_bar which) const { return layout_.needed[index(which)]; }
  std::int32_t page(backend::scroll_bar which) const { return layout_.page[index(which)]; }
  std::int32_t range(backend::scroll_bar which) const { return layout_.range[index(which)]; }
  // The content's length along the bar.
  std::int32_t extent(backend::scroll_bar which) const;
  std::int32_t position(backend::scroll_bar which) const { return position_[index(which)]; }
  std::int32_t line_step() const { return line_step_; }

  // Puts the bar at `position`, within its range; true when that moves it.
  bool move_to(backend::scroll_bar which, std::int64_t position);
  // Where `step` takes the bar from its position, within its range.
  std::int32_t step_target(backend::scroll_bar which, scroll_step step) const;
  // Where `turn` takes a bar under `convention`, or none when it moves none (a turn that
  // zooms moves no bar); what falls short of a whole pixel is kept for the next turn.
  std::optional<wheel_move> wheel_target(const wheel_turn& turn, const wheel_convention& convention);

 private:
  static int index(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? 0 : 1; }

  scroll_size content_;
  scroll_size client_;
  scroll_bar_thickness thickness_;
  std::int32_t line_step_ = designed_line_step;
  scroll_bars_layout layout_;
  std::array<std::int32_t, 2> position_{};
  // What the wheel has turned towards each bar and not yet scrolled, in 120ths of a pixel.
  std::array<std::int64_t, 2> wheel_rest_{};
};

}  // namespace platform
