#pragma once
// What the forms core asks of a window system, and what it is told back: the one seam between
// platform/forms and a backend (platform/qt, platform/win32, platform/headless). A backend
// implements FormWindow, ImageView and Application and defines backend::application(); the
// program links exactly one backend, which the build chooses for the system.
//
// A backend translates: it creates, shows, moves, scrolls and paints what the core tells it,
// captures the mouse on a left press, and hands in what the user did. The core decides: the
// size of the scrolled area, whether and how the content glides, what to repaint, which bars
// the content needs and how far a step or a turn of the wheel moves (scroll_layout.h).
//
// All coordinates are pixels. A form's outer bounds include the frame and title bar that the
// desktop draws; an image's bounds and its mouse events are in the form's scrolled content
// and the image's own client coordinates, which are picture pixels.
//
// The core also places a form's window (window_placement.h): the backend reports the
// screen's dpi and work area, and applies the outer bounds it is given.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/icon.h"
#include "platform/core/rect.h"
#include "platform/core/shift_state.h"

namespace platform {

class TBitmap;

namespace backend {

using clock = std::chrono::steady_clock;

enum class scroll_bar : std::uint8_t { horizontal, vertical };

// What the user did to a scroll bar, which decides whether the content may glide.
enum class scroll_action : std::uint8_t {
  step,  // a click on an arrow or in the trough, or one of the repeats while it is held there
  move,  // a drag of the thumb, the wheel, or a change of the program's: the content follows at once
};

// One press or release of a mouse button on an image, as the backend hands it in: the image's
// client coordinates, the button, and the shift state at that moment (with ssDouble on the
// second press of a double click).
struct mouse_event {
  TMouseButton button = mbLeft;
  TShiftState shift;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The core's side of an image, which the backend's view calls.
class ImageClient {
 public:
  // What the image shows, at its top-left corner and natural size: a picture of 24 bits per
  // pixel, or an empty one. A backend paints no other pixel format.
  virtual const TBitmap& picture() const = 0;
  // A press, and the release that belongs to it. The backend captures the mouse on a left
  // press, so that release arrives even outside the image, with coordinates outside it.
  virtual void mouse_down(const mouse_event& event) = 0;
  virtual void mouse_up(const mouse_event& event) = 0;

 protected:
  ~ImageClient() = default;
};

// An image's area inside its form's scrolled content.
class ImageView {
 public:
  virtual ~ImageView() = default;
  // Places the image in the scrolled content.
  virtual void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
  // The rectangle `area` of the picture (left, top inside; right, bottom not) has changed:
  // repaint it when the window next paints.
  virtual void repaint(const rect& area) = 0;
  // The picture has changed as a whole (a load, a conversion, a clear).
  virtual void repaint_all() = 0;
};

// The core's side of a form's window, which the backend calls.
class WindowClient {
 public:
  // The user or the program has moved the scroll bar `which` to `position` (already within
  // its range) by `action`, at `now`. The bar shows the new position at once; the core then
  // tells where to put the content (scroll_content), and may ask for frames to glide it there.
  virtual void scroll_requested(scroll_bar which, scroll_action action, std::int32_t position,
                                clock::time_point now) = 0;
  // One frame at `now`, while frames are wanted (see start_frames).
  virtual void frame(clock::time_point now) = 0;
  // The window has moved to a screen of `dpi` pixels per inch, and the backend has given it
  // the bounds the window system asks for there. The core keeps the form's dpi and tells the
  // window again what follows from it.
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
  // The size of the scrolled content; the scroll bars appear while it is larger than the
  // client area, and their positions stay within it.
  virtual void set_content_size(std::int32_t width, std::int32_t height) = 0;
  // Shows the content from `position` along `which`: the content's pixel `position` at the
  // client area's left or top edge.
  virtual void scroll_content(scroll_bar which, std::int32_t position) = 0;
  // With tracking the content follows the thumb while it is dragged, not only when let go.
  virtual void set_tracking(scroll_bar which, bool tracking) = 0;
  // How far a click on an arrow moves either bar, and a line of the wheel; the core works it
  // out from the form's dpi (see scroll_layout.h).
  virtual void set_line_step(std::int32_t pixels) = 0;
  // Paint through an off-screen buffer, copied to the screen in one transfer.
  virtual void set_double_buffered(bool double_buffered) = 0;
  // Call WindowClient::frame every scroll_glide::frame_interval from now until stop_frames.
  virtual void start_frames() = 0;
  virtual void stop_frames() = 0;
  virtual void show() = 0;
  // A new image in this window's scrolled content, named `name`; `client` outlives the view.
  virtual std::unique_ptr<ImageView> create_image(ImageClient& client, const std::string& name) = 0;
};

// The window system as a whole.
class Application {
 public:
  // Starts the window system; a fatal failure to start ends the program with a line on
  // standard output and a failing exit status.
  virtual void start() = 0;
  virtual bool started() const = 0;
  // A new window for `client`, which outlives it; hidden until shown. Only after start().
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
  // nearest or the main one): that screen less the taskbar, docks and panels, in the pixels
  // of outer bounds. Empty when the window system cannot tell. Only after start().
  virtual rect work_area(const rect& outer) const = 0;

 protected:
  ~Application() = default;
};

// The backend that this program is linked with; each backend library defines it once.
Application& application();

}  // namespace backend
}  // namespace platform
