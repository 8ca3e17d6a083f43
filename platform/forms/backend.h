#pragma once
// What the forms core asks of a window system, and what it is told back: the one seam between
// platform/forms and a backend (platform/qt, platform/win32, platform/headless). A backend
// implements these three classes and defines backend::application(); the program links
// exactly one backend, which the build chooses for the system.
//
// All coordinates are pixels. A form's outer bounds include the frame and title bar that the
// desktop draws; an image's bounds and its mouse events are in the form's scrolled client area
// and the image's own client coordinates, which are picture pixels.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/icon.h"
#include "platform/core/rect.h"
#include "platform/core/shift_state.h"

namespace platform {

class TBitmap;
struct TFont;

namespace backend {

enum class scroll_bar : std::uint8_t { horizontal, vertical };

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
  // What the image shows, at its top-left corner and natural size; may be empty.
  virtual const TBitmap& picture() const = 0;
  // A press, and the release that belongs to it. The backend captures the mouse on a left
  // press, so that release arrives even outside the image, with coordinates outside it.
  virtual void mouse_down(const mouse_event& event) = 0;
  virtual void mouse_up(const mouse_event& event) = 0;

 protected:
  ~ImageClient() = default;
};

// An image's area inside its form's scrolled client area.
class ImageView {
 public:
  virtual ~ImageView() = default;
  // Places the image; the scrolled area grows or shrinks to hold every image of the form,
  // and the scroll bars appear while it is larger than the client area.
  virtual void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
  // The rectangle `area` of the picture (left, top inside; right, bottom not) has changed:
  // repaint it when the window next paints.
  virtual void repaint(const rect& area) = 0;
  // The picture has changed as a whole (a load, a conversion).
  virtual void repaint_all() = 0;
};

// A form's top-level window: unowned, with its own taskbar button, a client area that scrolls.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  // The form's name, for the tools that look windows up by name.
  virtual void set_name(const std::string& name) = 0;
  virtual void set_caption(const std::string& caption) = 0;
  // The outer position and size, frame and title bar included.
  virtual void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
  // The client area's size as it is now, scroll bars excluded.
  virtual std::int32_t client_width() const = 0;
  virtual std::int32_t client_height() const = 0;
  // The background of the client area, and the font of its text (a system colour in either
  // takes the desktop's value).
  virtual void set_color(TColor color) = 0;
  virtual void set_font(const TFont& font) = 0;
  // Smooth: a click on an arrow or in the trough scrolls in several small steps. Tracking: the
  // contents follow the thumb while it is dragged.
  virtual void set_smooth(scroll_bar which, bool smooth) = 0;
  virtual void set_tracking(scroll_bar which, bool tracking) = 0;
  // Paint through an off-screen buffer, copied to the screen in one transfer.
  virtual void set_double_buffered(bool double_buffered) = 0;
  virtual void show() = 0;
  virtual void close() = 0;
  virtual bool visible() const = 0;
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
  // A new window, hidden until shown. Only after start().
  virtual std::unique_ptr<FormWindow> create_window() = 0;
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

 protected:
  ~Application() = default;
};

// The backend that this program is linked with; each backend library defines it once.
Application& application();

}  // namespace backend
}  // namespace platform
