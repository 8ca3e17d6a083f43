#pragma once
// The window behind a form: an unowned, overlapped top-level window (its own taskbar button)
// whose client area holds the form's images as child windows at their scrolled positions.
// Scroll bars appear while the content is larger than the client area. The window turns its
// scroll bars' messages into requests to the core (a step, or a direct move of the thumb or
// the wheel; without Tracking a dragged thumb moves the content only when it is let go) and
// scrolls the child windows to where the core puts the content.

#include <windows.h>

#include <string>

#include "platform/forms/backend.h"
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
  void set_tracking(backend::scroll_bar which, bool tracking) override { bars_[index(which)].tracking = tracking; }
  void set_double_buffered(bool double_buffered) override { double_buffered_ = double_buffered; }
  void start_frames() override;
  void stop_frames() override;
  void show() override;
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

 private:
  struct bar_state {
    bool tracking = false;
    bool shown = false;
    int position = 0;  // the bar's: where the content is, or is gliding to
    int extent = 0;    // the content's size along this bar
    int page = 0;      // the client area's size along this bar
    int wheel_rest = 0;  // wheel movement not yet scrolled, in 1/WHEEL_DELTA pixels
  };

  template <typename Owner>
  friend LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  static int index(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? 0 : 1; }
  void close();
  // Works out which bars the content needs and sets their ranges.
  void update_scroll_bars();
  // Puts bar `index` at `position`, within its range, and tells the core how it got there.
  void move_bar(int index, backend::scroll_action action, int position);
  void on_scroll(int index, WPARAM request);

  backend::WindowClient& client_;
  HWND window_ = nullptr;
  bar_state bars_[2];
  int content_position_[2] = {0, 0};  // horizontal, vertical
  COLORREF colour_ = 0;
  HBRUSH brush_ = nullptr;
  bool double_buffered_ = false;
  bool updating_bars_ = false;
};

}  // namespace platform::win32
