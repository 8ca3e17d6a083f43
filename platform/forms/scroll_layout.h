#pragma once
// The scrolling of a form's client area as plain arithmetic on plain numbers: which scroll bars
// a content needs, their pages and ranges, where a position may lie, how far a click on an
// arrow moves, and how far a turn of the wheel moves under the user's setting and the keys
// held. A backend that draws its own bars (platform/win32, platform/headless) keeps a
// scroll_area, hands it the facts of its window and applies what it says; the Qt backend keeps
// Qt's own bars, which follow the same rule (tests/window checks that they do).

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

// What a click on a scroll bar asks for.
enum class scroll_step : std::uint8_t { line_back, line_forward, page_back, page_forward, to_start, to_end };

// A turn of the wheel arrives in 120ths of a notch, as both window systems count it: a
// precision touchpad sends fractions, a wheel with notches whole ones.
inline constexpr std::int32_t wheel_notch = 120;

enum class wheel_kind : std::uint8_t {
  vertical,  // positive: turned away from the user, the content comes down
  tilt,      // the tilt wheel; positive: tilted right, the content moves left
};

// The user's setting of a wheel: lines a notch (0: the wheel does not scroll), or a page a notch.
struct wheel_setting {
  std::int32_t lines = 3;
  bool page = false;
};

// Whose conventions the keys held during a turn follow.
enum class wheel_platform : std::uint8_t { windows, linux_qt };

// What a key held during a turn does to it.
enum class wheel_modifier : std::uint8_t {
  none,
  sideways,  // the vertical wheel scrolls horizontally
  page,      // a notch moves a page, whatever the setting
};

// Each platform's conventions, as its own programs behave:
//
//   platform  Shift     Ctrl   at most a page a turn   turning back drops the fraction kept
//   Windows   sideways  -      no                      no
//   Linux     page      page   yes                     yes    (as Qt's scroll areas do)
//
// A notch that a key makes a page keeps no fraction for the next turn. The Windows backend
// hands its turns to a scroll_area; the Qt backend leaves its wheel to Qt's scroll area, which
// behaves as the Linux row says (tests/window checks that it does).
struct wheel_convention {
  wheel_platform platform;
  wheel_modifier shift;
  wheel_modifier control;
  bool at_most_a_page;
  bool turning_back_drops_rest;
};
inline constexpr std::array<wheel_convention, 2> wheel_conventions = {{
    {wheel_platform::windows, wheel_modifier::sideways, wheel_modifier::none, false, false},
    {wheel_platform::linux_qt, wheel_modifier::page, wheel_modifier::page, true, true},
}};
const wheel_convention& convention_of(wheel_platform platform);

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
  // Where `turn` takes a bar under `platform`'s conventions, or none when it moves none; what
  // falls short of a whole pixel is kept for the next turn.
  std::optional<wheel_move> wheel_target(const wheel_turn& turn, wheel_platform platform);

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
