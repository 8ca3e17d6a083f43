#pragma once
// The window behind a form: an unowned, overlapped top-level window (its own taskbar button)
// whose client area holds the form's images as child windows where the core draws them. It
// decides nothing about scrolling: it reports the client area's facts (its size inside the
// bars it shows, the bars' thickness), what the user did to a bar, the wheel and the keys to
// the core, and shows the bars, scrolls the child windows and asks for frames as the core says.

#include <windows.h>

#include <optional>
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
  // The client area's background, for the images to paint where they show no picture.
  HBRUSH background() const { return brush_ ? brush_ : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }
  bool double_buffered() const { return double_buffered_; }
  bool visible() const;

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

  backend::WindowClient& client_;
  HWND window_ = nullptr;
  // Set once the constructor is done: the messages that CreateWindowExW sends come before the
  // core's side of the window exists.
  bool ready_ = false;
  std::optional<backend::client_area> reported_;  // what the core was last told
  POINT content_position_{0, 0};                  // the content's pixel at the client area's corner
  HBRUSH brush_ = nullptr;
  bool double_buffered_ = false;
};

}  // namespace platform::win32
