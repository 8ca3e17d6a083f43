#pragma once
// The window behind a form: an unowned, overlapped top-level window (its own taskbar button)
// whose client area holds the form's images as child windows at their scrolled positions.
// Scroll bars appear while an image reaches beyond the client area; the contents follow the
// thumb while it is dragged (Tracking), and a click on an arrow or in the trough glides to
// its target in several small steps (Smooth).

#include <windows.h>

#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/win32/window_procedure.h"

namespace platform::win32 {

class ImageView;

class FormWindow final : public backend::FormWindow {
 public:
  static void register_class();

  FormWindow();
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND handle() const { return window_; }
  void set_icons(HICON large, HICON small);
  // The client area's background, for the images to paint where they have no picture.
  COLORREF background() const { return colour_; }
  bool double_buffered() const { return double_buffered_; }
  // How far the contents are scrolled, in pixels.
  POINT scroll_position() const { return {bars_[0].position, bars_[1].position}; }
  // An image has been placed, or is going away: the scrolled area follows.
  void images_changed();
  void forget(ImageView& image);

  // The backend's window.
  void set_name(const std::string& name) override { name_ = name; }
  void set_caption(const std::string& caption) override;
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  std::int32_t client_width() const override;
  std::int32_t client_height() const override;
  void set_color(TColor color) override;
  void set_font(const TFont& font) override;
  void set_smooth(backend::scroll_bar which, bool smooth) override { bar(which).smooth = smooth; }
  void set_tracking(backend::scroll_bar which, bool tracking) override { bar(which).tracking = tracking; }
  void set_double_buffered(bool double_buffered) override { double_buffered_ = double_buffered; }
  void show() override;
  void close() override;
  bool visible() const override;
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

 private:
  struct bar_state {
    bool smooth = false;
    bool tracking = false;
    bool shown = false;
    int position = 0;
    int extent = 0;  // the scrolled area's size along this bar
    int page = 0;    // the client area's size along this bar
    bool gliding = false;
    int glide_from = 0;
    int glide_to = 0;
    LONGLONG glide_start = 0;  // performance counter ticks
    int wheel_rest = 0;        // wheel movement not yet scrolled, in 1/WHEEL_DELTA pixels
  };

  template <typename Owner>
  friend LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  bar_state& bar(backend::scroll_bar which) { return bars_[which == backend::scroll_bar::horizontal ? 0 : 1]; }
  // Works out which bars are needed for the images' extent and sets their ranges.
  void update_scroll_bars();
  void scroll_to(int index, int position);
  void on_scroll(int index, WPARAM request);
  void glide_step();

  HWND window_ = nullptr;
  std::string name_;
  std::vector<ImageView*> images_;
  bar_state bars_[2];
  COLORREF colour_ = 0;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;
  bool double_buffered_ = false;
  bool updating_bars_ = false;
};

}  // namespace platform::win32
