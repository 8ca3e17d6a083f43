#pragma once
// A backend without a window system. It records what the forms core asks of it (captions,
// bounds, colours, the bars, where the content stands and each image is drawn, frames,
// repaints, the capture, error boxes) and lets a test set the screen's dpi, work area and
// conventions and hand in what a real window system would: the client area's facts, presses
// and releases, what the user did to a bar, turns of the wheel, keys, frames and moves to a
// screen of another dpi, at times the test chooses. It decides nothing itself, so the forms
// core, a program's form and its handlers run in a test without a display, under the
// sanitizers too, as they run on every platform.
//
//   platform::Application->Initialize();
//   platform::Application->CreateForm(Form1);
//   auto& image = platform::headless::view_of(*Form1->Image1);
//   image.click(500, 110);  // left button, as a press then a release there would arrive

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/forms.h"

namespace platform::headless {

class ImageView final : public backend::ImageView {
 public:
  ImageView(backend::ImageClient& client, std::string name) : client_(client), name_(std::move(name)) {}

  void place(const backend::image_placement& placement) override { this->placement = placement; }
  void repaint(const rect& area) override { repainted.push_back(area); }
  void set_capture(bool captured) override { this->captured = captured; }
  void parts_changed() override { ++parts_replaced; }
  void part_state_changed(std::int32_t index) override { state_changes.push_back(index); }
  void part_focused(std::int32_t index) override { focus_changes.push_back(index); }

  const std::string& name() const { return name_; }
  // What a window system would paint at the device pixels `area` of the client area: the
  // picture through the core's mapping where it shows, `background` elsewhere; row by row.
  std::vector<std::uint32_t> shown(const rect& area, std::uint32_t background = 0) const;
  // The device pixels that show the picture, and the picture itself where it is copied as it is.
  rect picture_area() const { return client_.picture_area(); }
  const TBitmap* one_to_one() const { return client_.one_to_one(); }

  // Hands in a press and its release in device pixels of the client area, as the window
  // system would deliver them.
  void mouse_down(const backend::pointer_event& event) { client_.pointer_down(event); }
  void mouse_up(const backend::pointer_event& event) { client_.pointer_up(event); }
  void lose_capture() {
    captured = false;
    client_.capture_lost();
  }
  // A press and release of `button` at client pixel (x, y) with `keys` held (ssShift, ssCtrl,
  // ssAlt): the press carries the button in its shift state, the release no longer does.
  void click(std::int32_t x, std::int32_t y, TShiftState keys = {}, TMouseButton button = mbLeft);
  // Touches, as a touch screen hands them in.
  void touch_down(std::int64_t touch, std::int32_t x, std::int32_t y) { client_.touch_down(touch, x, y); }
  void touch_up(std::int64_t touch, std::int32_t x, std::int32_t y) { client_.touch_up(touch, x, y); }
  void touch_cancelled(std::int64_t touch) { client_.touch_cancelled(touch); }
  // What a screen reader asks and does.
  const backend::ImageClient& parts() const { return client_; }
  void press_part(std::int32_t index) { client_.press_part(index); }
  void focus_part(std::int32_t index) { client_.focus_part(index); }

  backend::image_placement placement;       // where the core draws the image now
  std::vector<rect> repainted;              // every repaint asked for, in order
  bool captured = false;                    // between set_capture(true) and set_capture(false)
  int parts_replaced = 0;                   // how often the parts were replaced
  std::vector<std::int32_t> state_changes;  // every part whose state a screen reader was told of
  std::vector<std::int32_t> focus_changes;  // every part the focus was moved to, as it was told

 private:
  backend::ImageClient& client_;
  std::string name_;
};

class Window final : public backend::FormWindow {
 public:
  explicit Window(backend::WindowClient& client);
  ~Window() override;

  void set_caption(const std::string& caption) override { this->caption = caption; }
  // Without a frame, as a window system without a window manager: the client area is the
  // outer size, until a test sizes the client area itself (resize_client).
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void set_color(TColor color) override { this->color = color; }
  void set_scroll_bar(backend::scroll_bar which, const backend::scroll_bar_state& state) override {
    bars[index(which)] = state;
  }
  void scroll_content(std::int32_t x, std::int32_t y) override { scrolled = {x, y}; }
  void set_double_buffered(bool double_buffered) override { this->double_buffered = double_buffered; }
  void start_frames() override { frames_wanted = true; }
  void stop_frames() override { frames_wanted = false; }
  void show() override { shown = true; }
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

  // The client area: `width` x `height` device pixels without any bar, bars of the given
  // thickness, and `ratio` device pixels a pixel of the window system's coordinates.
  void resize_client(std::int32_t width, std::int32_t height);
  void set_bar_thickness(std::int32_t horizontal, std::int32_t vertical);
  void set_device_pixel_ratio(double ratio);
  void set_highlight(std::uint32_t colour);
  // What the user does, as a window system hands it in at `now`.
  void request(backend::scroll_bar which, const backend::bar_request& request, backend::clock::time_point now = {}) {
    client_.bar_requested(which, request, now);
  }
  void turn_wheel(const backend::wheel_event& event, backend::clock::time_point now = {}) {
    client_.wheel_turned(event, now);
  }
  bool press_key(backend::key which, TShiftState keys = {}, backend::clock::time_point now = {}) {
    return client_.key_pressed({which, keys}, now);
  }
  bool repeat_key(backend::key which, TShiftState keys = {}) { return client_.key_pressed({which, keys, true}, {}); }
  bool release_key(backend::key which, TShiftState keys = {}) { return client_.key_released({which, keys}, {}); }
  void lose_keyboard() { client_.keyboard_lost(); }
  // A key pressed and let go.
  void type_key(backend::key which, TShiftState keys = {}) {
    press_key(which, keys);
    release_key(which, keys);
  }
  void frame(backend::clock::time_point now) { client_.frame(now); }
  // Moves the window to a screen of `dpi`, as a window system would: first the bounds it
  // asks for there, then the news of the new dpi.
  void move_to_screen(std::int32_t dpi, const rect& suggested) {
    outer = suggested;
    client_.dpi_changed(dpi);
  }

  const backend::scroll_bar_state& bar(backend::scroll_bar which) const { return bars[index(which)]; }
  // The largest position of a bar: the content beyond its page, 0 without the bar.
  std::int32_t range(backend::scroll_bar which) const;

  std::string caption;
  rect outer;
  TColor color = clBlack;
  std::array<backend::scroll_bar_state, 2> bars{};  // horizontal, vertical, as the core set them
  std::array<std::int32_t, 2> scrolled{};           // the content's pixel at the client's corner
  bool frames_wanted = false;                       // between start_frames and stop_frames
  bool double_buffered = false;
  bool shown = false;

 private:
  static int index(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? 0 : 1; }
  void report_client();

  backend::WindowClient& client_;
  backend::client_area area_;
  bool client_sized_by_test_ = false;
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
  backend::wheel_platform conventions() const override { return platform; }

  // Forgets what was recorded and sets the screen back to 96 dpi, a work area of 1920 x 1040
  // and the Windows conventions (between the cases of a test).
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
  backend::wheel_platform platform = backend::wheel_platform::windows;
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
