#pragma once
// The window behind a form: an unowned, overlapped top-level window (its own taskbar button)
// whose client area holds the form's images as child windows at their scrolled positions.
// Its scroll bars show what the core's scroll_area works out from the client area, the bars'
// thickness and the user's wheel setting, which the window reports. The window turns its
// scroll bars' messages into requests to the core (a step, or a direct move of the thumb or
// the wheel; without Tracking a dragged thumb moves the content only when it is let go) and
// scrolls the child windows to where the core puts the content.

#include <windows.h>

#include <string>

#include "platform/forms/backend.h"
#include "platform/forms/scroll_layout.h"
#include "platform/win32/window_procedure.h"

namespace platform::win32 {

class FormWindow final : public backend::FormWindow {
 public:
  static void register_class();

  explicit FormWindow(backend::WindowClient& client);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND handle() const { return window_; }
  void set_icons(HICON large, HICON small);
  // The client area's background, for the images to paint where they have no picture.
  COLORREF background() const { return colour_; }
  bool double_buffered() const { return double_buffered_; }
  // Where the content is shown from, in pixels: its point (x, y) is at the client origin.
  POINT scroll_position() const { return {content_position_[0], content_position_[1]}; }
  bool visible() const;

  // The backend's window.
  void set_caption(const std::string& caption) override;
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void set_color(TColor color) override;
  void set_content_size(std::int32_t width, std::int32_t height) override;
  void scroll_content(backend::scroll_bar which, std::int32_t position) override;
  void set_tracking(backend::scroll_bar which, bool tracking) override { tracking_[index(which)] = tracking; }
  void set_line_step(std::int32_t pixels) override { bars_.set_line_step(pixels); }
  void set_double_buffered(bool double_buffered) override { double_buffered_ = double_buffered; }
  void start_frames() override;
  void stop_frames() override;
  void show() override;
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

 private:
  template <typename Owner>
  friend LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  static int index(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? 0 : 1; }
  void close();
  // Has the core work out which bars the content needs, and sets their ranges.
  void update_scroll_bars();
  // Puts bar `index` at `position`, within its range, and tells the core how it got there.
  void move_bar(int index, backend::scroll_action action, std::int64_t position);
  void on_scroll(int index, WPARAM request);
  void on_wheel(UINT message, WPARAM wparam);

  backend::WindowClient& client_;
  HWND window_ = nullptr;
  // The bars' layout and positions (where the content is, or is gliding to), and the wheel's
  // turns not yet scrolled.
  scroll_area bars_;
  bool tracking_[2] = {false, false};
  bool shown_[2] = {false, false};    // as ShowScrollBar left them
  int content_position_[2] = {0, 0};  // horizontal, vertical
  COLORREF colour_ = 0;
  HBRUSH brush_ = nullptr;
  bool double_buffered_ = false;
  bool updating_bars_ = false;
};

}  // namespace platform::win32
