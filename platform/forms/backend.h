#pragma once
// What the forms core asks of a window system, and what it is told back: the one seam between
// platform/forms and a backend (platform/qt, platform/win32, platform/headless). A backend
// implements FormWindow, ImageView and Application and defines backend::application(); the
// program links exactly one backend, which the build chooses for the system. Only the
// backends, the core's own sources and backend_peer.h include this header.
//
// A backend reports facts (the client area and its bars, what the user did to a bar, the
// wheel, the keys, presses and releases, the screen's dpi and work area) and applies what it
// is told (the bars' ranges and positions, where the content is drawn, which rectangles to
// repaint, the capture of the pointer). The policies themselves live in the core; the table
// in docs/architecture.md says where each one is decided.
//
// All lengths of the client area are device pixels: the pixels of the screen, which the core
// maps to picture pixels (form_view.h). A form's outer bounds are in the units its window
// system places windows in, frame and title bar included.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/icon.h"
#include "platform/core/part_role.h"
#include "platform/core/rect.h"
#include "platform/core/shift_state.h"

namespace platform {

class TBitmap;

namespace backend {

using clock = std::chrono::steady_clock;

enum class scroll_bar : std::uint8_t { horizontal, vertical };

// What the user did to a scroll bar.
enum class bar_gesture : std::uint8_t {
  line_back,     // a click on an arrow, or a repeat while it is held there
  line_forward,  //
  page_back,     // a click in the trough, or a repeat while it is held there
  page_forward,  //
  to_start,      // the bar's own menu or keys: to its start or end
  to_end,        //
  drag,          // the thumb is being dragged, and stands at `position`
  drop,          // the thumb has been let go at `position`
  set,           // the bar was set to `position` some other way
};
struct bar_request {
  bar_gesture gesture = bar_gesture::set;
  std::int32_t position = 0;  // for drag, drop and set
};

// What one scroll bar shows: whether it is there, the content's length along it, the part
// of it in view (the page) and where that part begins; the largest position is extent - page.
struct scroll_bar_state {
  bool shown = false;
  std::int32_t extent = 0;
  std::int32_t page = 0;
  std::int32_t position = 0;
  std::int32_t line_step = 0;  // what the bar's own arrows would move
  friend bool operator==(const scroll_bar_state&, const scroll_bar_state&) = default;
};

// The facts of a window's client area.
struct client_area {
  // Its size now, inside the bars the window shows now.
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool horizontal_bar_shown = false;
  bool vertical_bar_shown = false;
  // The height of the horizontal bar and the width of the vertical one.
  std::int32_t horizontal_bar = 0;
  std::int32_t vertical_bar = 0;
  // Device pixels per pixel of the window system's own coordinates, which is also how many
  // device pixels show one picture pixel at the natural size: 1 where the window system hands
  // out device pixels (Windows), its scale where it scales windows itself (Qt).
  double device_pixel_ratio = 1.0;
  // The system's colour for what has the keyboard's focus, as 0xFFRRGGBB.
  std::uint32_t highlight = 0xFF3399FF;
  friend bool operator==(const client_area&, const client_area&) = default;
};

// A press or release of a mouse button on an image, in device pixels of the client area, with
// the shift state at that moment (ssDouble on the second press of a double click).
struct pointer_event {
  TMouseButton button = mbLeft;
  TShiftState shift;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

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

// One turn of a wheel, with the keys held, the user's setting for that wheel and the pointer's
// place in device pixels of the client area (it may lie over a bar, outside the client area).
struct wheel_event {
  wheel_kind wheel = wheel_kind::vertical;
  std::int32_t amount = 0;  // in 120ths of a notch
  TShiftState keys;
  wheel_setting setting;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The keys the core gives a meaning (scroll_layout.h, form_view.h); every other key is `other`.
enum class key : std::uint8_t {
  left,
  right,
  up,
  down,
  page_up,
  page_down,
  home,
  end,
  plus,    // the plus key, on the main keyboard or the keypad
  equals,  // the key that carries = (and + with Shift on many keyboards)
  minus,
  zero,
  tab,
  space,
  enter,  // either Enter key
  other,
};
struct key_event {
  key which = key::other;
  TShiftState keys;
  bool repeat = false;  // sent again while the key is held
};

// Whose conventions the keys held during a turn of the wheel follow (scroll_layout.h).
enum class wheel_platform : std::uint8_t { windows, linux_qt };

// Where an image's content lies in the client area, in its device pixels.
struct image_placement {
  rect content;  // the whole image at the current zoom; it may reach beyond the client area
  rect visible;  // the part of it inside the client area, empty when none
  friend bool operator==(const image_placement&, const image_placement&) = default;
};

// A part of an image that works as a control, as the core tells it to a screen reader.
struct part_state {
  part_role role = part_role::push_button;
  std::string name;
  bool checked = false;
  bool focused = false;
  // Where it is drawn now, in device pixels of the client area; it may lie outside it.
  rect area;
};

// The core's side of an image, which the backend's view calls.
class ImageClient {
 public:
  // The device pixels of the client area that show the picture now, inside the image's
  // visible part: the rest of the image shows the form's colour. Empty without a picture.
  virtual rect picture_area() const = 0;
  // Writes what the device pixels of `area` (inside picture_area) show, row by row from
  // `pixels`, `stride` pixels apart, as 0xFFRRGGBB: the layout of a 32-bit device-independent
  // bitmap and of Qt's RGB32 images.
  virtual void render(const rect& area, std::uint32_t* pixels, std::ptrdiff_t stride) const = 0;
  // The picture of 24 bits per pixel, when each device pixel (x, y) from the image's content
  // corner shows picture pixel (x, y) as it is, so that a backend may copy its rows; else null.
  virtual const TBitmap* one_to_one() const = 0;
  // A press, and a release; the core decides which of them reach the handlers, and when the
  // pointer is captured (ImageView::set_capture).
  virtual void pointer_down(const pointer_event& event) = 0;
  virtual void pointer_up(const pointer_event& event) = 0;
  // The window system has taken the capture away (another window took it).
  virtual void capture_lost() = 0;
  // A finger (or a pen that the window system does not hand in as the mouse) touches the
  // image at device pixel (x, y) of the client area, or is lifted there; `touch` tells one
  // from another while they are down. The core decides which of them press.
  virtual void touch_down(std::int64_t touch, std::int32_t x, std::int32_t y) = 0;
  virtual void touch_up(std::int64_t touch, std::int32_t x, std::int32_t y) = 0;
  // The window system has ended the touch without lifting it.
  virtual void touch_cancelled(std::int64_t touch) = 0;

  // The parts of the image that work as controls, for a screen reader: the image's name, how
  // many parts, each one,
  // which lies at device pixel (x, y) of the client area (-1: none), which has the focus (-1:
  // none). A screen reader may move the focus, and press a part: a press and a release at its
  // middle, as a click there without a key held.
  virtual std::string parts_name() const = 0;  // what the image as a whole is
  virtual std::int32_t part_count() const = 0;
  virtual part_state part(std::int32_t index) const = 0;
  virtual std::int32_t part_at(std::int32_t x, std::int32_t y) const = 0;
  virtual std::int32_t focused_part() const = 0;
  virtual void focus_part(std::int32_t index) = 0;
  virtual void press_part(std::int32_t index) = 0;

 protected:
  ~ImageClient() = default;
};

// An image's view in its form's client area.
class ImageView {
 public:
  virtual ~ImageView() = default;
  // Where the image's content is drawn now; the view shows it there.
  virtual void place(const image_placement& placement) = 0;
  // The device pixels `area` of the client area show something else now: repaint them when
  // the window next paints.
  virtual void repaint(const rect& area) = 0;
  // Every event of the pointer goes to this view until the capture ends, wherever the pointer
  // is; a window system that does so on every press by itself needs to do nothing here.
  virtual void set_capture(bool captured) = 0;
  // What a screen reader is told: the parts have been replaced; part `index` is on or off now;
  // the user moved the focus to part `index`.
  virtual void parts_changed() = 0;
  virtual void part_state_changed(std::int32_t index) = 0;
  virtual void part_focused(std::int32_t index) = 0;
};

// The core's side of a form's window, which the backend calls.
class WindowClient {
 public:
  // The client area has a new size, new bars or a new scale (also the first report).
  virtual void client_changed(const client_area& area) = 0;
  // The user or the window system did `request` to bar `which`, at `now`.
  virtual void bar_requested(scroll_bar which, const bar_request& request, clock::time_point now) = 0;
  // A wheel was turned over the window or its bars.
  virtual void wheel_turned(const wheel_event& event, clock::time_point now) = 0;
  // A key was pressed, or let go, while the window had the keyboard; false when the core gives
  // it no meaning, and the window system may use it.
  virtual bool key_pressed(const key_event& event, clock::time_point now) = 0;
  virtual bool key_released(const key_event& event, clock::time_point now) = 0;
  // The window has lost the keyboard: the release of a key held now will not come.
  virtual void keyboard_lost() = 0;
  // One frame at `now`, while frames are wanted (see start_frames).
  virtual void frame(clock::time_point now) = 0;
  // The window has moved to a screen of `dpi` pixels per inch, and the backend has given it
  // the bounds the window system asks for there.
  virtual void dpi_changed(std::int32_t dpi) = 0;

 protected:
  ~WindowClient() = default;
};

// A form's top-level window: unowned, with its own taskbar button, a client area that scrolls.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual void set_caption(const std::string& caption) = 0;
  // The outer position and size, frame and title bar included.
  virtual void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
  // The background of the client area (a system colour takes the desktop's value).
  virtual void set_color(TColor color) = 0;
  // Shows bar `which` as `state` says.
  virtual void set_scroll_bar(scroll_bar which, const scroll_bar_state& state) = 0;
  // The content's device pixel (x, y) is at the client area's top-left corner now: what the
  // client area shows moves along (each image is then placed anew).
  virtual void scroll_content(std::int32_t x, std::int32_t y) = 0;
  // Paint through an off-screen buffer, copied to the screen in one transfer.
  virtual void set_double_buffered(bool double_buffered) = 0;
  // Call WindowClient::frame every scroll_glide::frame_interval from now until stop_frames.
  virtual void start_frames() = 0;
  virtual void stop_frames() = 0;
  virtual void show() = 0;
  // A new image in this window's client area, named `name`; `client` outlives the view.
  virtual std::unique_ptr<ImageView> create_image(ImageClient& client, const std::string& name) = 0;
};

// The window system as a whole.
class Application {
 public:
  // Starts the window system; a fatal failure to start ends the program with a line on
  // standard output and a failing exit status.
  virtual void start() = 0;
  virtual bool started() const = 0;
  // A new window for `client`, which outlives it; hidden until shown. Only after start(). The
  // window calls `client` only once create_window has returned (the client's own parts are
  // made after its window).
  virtual std::unique_ptr<FormWindow> create_window(WindowClient& client) = 0;
  // Shows `main` and runs the message loop until `main` is closed.
  virtual void run(FormWindow& main) = 0;
  // Ends the window system once every window is gone.
  virtual void stop() = 0;
  // The error box: `text`, a stop icon and one OK button, titled `title`, owned by no window;
  // returns when it has been closed. Only after start().
  virtual void show_error_box(const std::string& title, const std::string& text) = 0;
  // The icon of every window, those made before and after.
  virtual void set_icon(const icon_picture& icon) = 0;
  // The screen's pixels per inch (96 at 100 %), by which the core scales a form's designed
  // size. A window system that scales whole windows itself reports 96. Only after start().
  virtual int screen_dpi() const = 0;
  // The work area of the screen that holds `outer` (the one it overlaps most, else the
  // nearest or the main one): that screen less the taskbar, docks and panels, in the units of
  // outer bounds. Empty when the window system cannot tell. Only after start().
  virtual rect work_area(const rect& outer) const = 0;
  // The conventions its users expect of the keys held while they turn a wheel.
  virtual wheel_platform conventions() const = 0;

 protected:
  ~Application() = default;
};

// The backend that this program is linked with; each backend library defines it once.
Application& application();

}  // namespace backend
}  // namespace platform
