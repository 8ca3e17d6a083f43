#pragma once
// A backend without a window system. It records what the forms core asks of it (captions,
// bounds, colours, the content's size and scroll position, the line step, frames, repaints,
// error boxes) and lets a test set the screen's dpi and work area and hand in what a real
// window system would: mouse events, scroll requests, clicks on the bars, turns of the wheel,
// frames and moves to a screen of another dpi, at times the test chooses. So the forms core, a
// program's form and its handlers run in a test without a display, under the sanitizers too.
//
//   platform::Application->Initialize();
//   platform::Application->CreateForm(Form1);
//   auto& image = platform::headless::view_of(*Form1->Image1);
//   image.click(500, 110);  // left button, as OnMouseDown then OnMouseUp would arrive

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/forms.h"
#include "platform/forms/scroll_layout.h"

namespace platform::headless {

class ImageView final : public backend::ImageView {
 public:
  ImageView(backend::ImageClient& client, std::string name) : client_(client), name_(std::move(name)) {}

  void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override {
    bounds = {left, top, left + width, top + height};
  }
  void repaint(const rect& area) override { repainted.push_back(area); }
  void repaint_all() override { ++repainted_whole; }

  const std::string& name() const { return name_; }
  // The picture a window system would paint.
  const TBitmap& shown_picture() const { return client_.picture(); }

  // Hands in a press and its release, as the window system would deliver them.
  void mouse_down(const backend::mouse_event& event) { client_.mouse_down(event); }
  void mouse_up(const backend::mouse_event& event) { client_.mouse_up(event); }
  // A press and release of `button` at (x, y) with `keys` held (ssShift, ssCtrl, ssAlt): the
  // press carries the button in its shift state, the release no longer does.
  void click(std::int32_t x, std::int32_t y, TShiftState keys = {}, TMouseButton button = mbLeft);

  rect bounds;                  // left, top, right, bottom in the scrolled content
  std::vector<rect> repainted;  // every repaint asked for, in order
  int repainted_whole = 0;      // how often the whole picture was to be repainted

 private:
  backend::ImageClient& client_;
  std::string name_;
};

class Window final : public backend::FormWindow {
 public:
  explicit Window(backend::WindowClient& client);
  ~Window() override;

  void set_caption(const std::string& caption) override { this->caption = caption; }
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override {
    outer = {left, top, left + width, top + height};
  }
  void set_color(TColor color) override { this->color = color; }
  void set_content_size(std::int32_t width, std::int32_t height) override;
  void scroll_content(backend::scroll_bar which, std::int32_t position) override { scrolled[index(which)] = position; }
  void set_tracking(backend::scroll_bar which, bool tracking) override { this->tracking[index(which)] = tracking; }
  void set_line_step(std::int32_t pixels) override { bars.set_line_step(pixels); }
  void set_double_buffered(bool double_buffered) override { this->double_buffered = double_buffered; }
  void start_frames() override { frames_wanted = true; }
  void stop_frames() override { frames_wanted = false; }
  void show() override { shown = true; }
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

  // Hands in a move of a scroll bar, or a frame, as the window system would at `now`.
  void scroll(backend::scroll_bar which, backend::scroll_action action, std::int32_t position,
              backend::clock::time_point now) {
    client_.scroll_requested(which, action, position, now);
  }
  void frame(backend::clock::time_point now) { client_.frame(now); }
  // Moves the window to a screen of `dpi`, as a window system would: first the bounds it
  // asks for there, then the news of the new dpi.
  void move_to_screen(std::int32_t dpi, const rect& suggested) {
    outer = suggested;
    client_.dpi_changed(dpi);
  }

  // The scroll bars, as a window system that draws its own keeps them (the Windows backend):
  // the client area without bars and the bars' thickness, as a test sets them; a click on a
  // bar and a turn of the wheel, which move the bar and tell the core, as the user's would.
  void resize_client(std::int32_t width, std::int32_t height);
  void set_bar_thickness(std::int32_t horizontal, std::int32_t vertical);
  void step(backend::scroll_bar which, scroll_step step, backend::clock::time_point now = {});
  void turn_wheel(const wheel_turn& turn, wheel_platform platform, backend::clock::time_point now = {});
  scroll_area bars;

  struct size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const size&, const size&) = default;
  };

  std::string caption;
  rect outer;
  TColor color = clBlack;
  size content;                       // the scrolled content's size
  std::int32_t scrolled[2] = {0, 0};  // where the content is shown from: horizontal, vertical
  bool tracking[2] = {false, false};  // horizontal, vertical
  bool frames_wanted = false;         // between start_frames and stop_frames
  bool double_buffered = false;
  bool shown = false;

 private:
  static int index(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? 0 : 1; }
  // Lays the bars out again; a bar left beyond its range moves back within it.
  void lay_out_bars();
  void move_bar(backend::scroll_bar which, backend::scroll_action action, std::int64_t position,
                backend::clock::time_point now);

  backend::WindowClient& client_;
};

// One error box that was shown.
struct error_box {
  std::string title;
  std::string text;
  bool a_window_was_visible = false;  // whether any window was on the screen meanwhile
};

class Application final : public backend::Application {
 public:
  static constexpr rect default_work_area = {0, 0, 1920, 1040};

  void start() override { started_ = true; }
  bool started() const override { return started_; }
  std::unique_ptr<backend::FormWindow> create_window(backend::WindowClient& client) override;
  // Shows `main`, then runs `during_run` (if set) as the events of the message loop, and
  // returns as when the main window has been closed.
  void run(backend::FormWindow& main) override;
  void stop() override { started_ = false; }
  void show_error_box(const std::string& title, const std::string& text) override;
  void set_icon(const icon_picture& icon) override { this->icon = icon; }
  int screen_dpi() const override { return dpi; }
  rect work_area(const rect& outer) const override {
    work_area_asked_for.push_back(outer);
    return work_area_of_screen;
  }

  // Forgets what was recorded and sets the screen back to 96 dpi and a work area of 1920 x
  // 1040 (between the cases of a test).
  void reset();

  std::vector<error_box> error_boxes;
  std::optional<icon_picture> icon;
  std::function<void(Window& main)> during_run;
  int runs = 0;
  int dpi = 96;  // the screen's pixels per inch, as a test sets it
  // The work area of every screen, as a test sets it (1920 x 1080 less a taskbar), and the
  // windows' outer bounds it was asked about.
  rect work_area_of_screen = default_work_area;
  mutable std::vector<rect> work_area_asked_for;
  std::vector<Window*> windows;  // every window that exists, oldest first

 private:
  bool started_ = false;
};

// The headless backend, the one backend::application() returns in a program linked with it.
Application& application();
// The headless window of a form and view of an image.
Window& window_of(TForm& form);
ImageView& view_of(TImage& image);

}  // namespace platform::headless
