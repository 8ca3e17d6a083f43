#pragma once
// The window behind a form: an unowned, overlapped top-level window (its own taskbar button)
// whose client area holds the form's images as child windows where the core draws them. It
// decides nothing about scrolling: it reports the client area's facts (its size inside the
// bars it shows, the bars' thickness, the system's highlight colour), what the user did to a
// bar, the wheel and the keys (pressed, repeated and let go) to the core, and shows the bars,
// scrolls the child windows and asks for frames as the core says. The keyboard's focus, which
// it takes when it opens, goes on to its first image with parts.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/win32/window_procedure.h"

namespace platform::win32 {

class ImageView;

class FormWindow final : public backend::FormWindow {
 public:
  static void register_class();

  explicit FormWindow(backend::WindowClient& client);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND handle() const { return window_; }
  void set_icons(HICON large, HICON small);
  // The client area's background, for the images to paint where they show no picture.
  HBRUSH background() const { return brush_ ? brush_ : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }
  bool double_buffered() const { return double_buffered_; }
  bool visible() const;
  // The keyboard has gone from the form's windows: a key held now is let go elsewhere.
  void keyboard_lost() { client_.keyboard_lost(); }

  // The backend's window.
  void set_caption(const std::string& caption) override;
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void set_color(TColor color) override;
  void set_scroll_bar(backend::scroll_bar which, const backend::scroll_bar_state& state) override;
  void scroll_content(std::int32_t x, std::int32_t y) override;
  void set_double_buffered(bool double_buffered) override { double_buffered_ = double_buffered; }
  void start_frames() override;
  void stop_frames() override;
  void show() override;
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

  // The images in the client area, in the order they were made; an image view registers itself.
  void add_image(ImageView& image);
  void remove_image(ImageView& image);

 private:
  template <typename Owner>
  friend LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  void close();
  // Tells the core the client area's facts as the window has them now, unless it was told
  // those last.
  void report_client();
  void on_scroll(backend::scroll_bar which, WPARAM request);
  void on_wheel(UINT message, WPARAM wparam, LPARAM lparam);
  // The window has the keyboard's focus: the first image with parts takes it.
  void pass_focus_on();

  backend::WindowClient& client_;
  HWND window_ = nullptr;
  // Set once the constructor is done: the messages that CreateWindowExW sends come before the
  // core's side of the window exists.
  bool ready_ = false;
  std::optional<backend::client_area> reported_;  // what the core was last told
  POINT content_position_{0, 0};                  // the content's pixel at the client area's corner
  // The background as the core set it, which may be a system colour.
  TColor color_ = clBlack;
  HBRUSH brush_ = nullptr;
  bool double_buffered_ = false;
  std::vector<ImageView*> images_;
};

}  // namespace platform::win32
