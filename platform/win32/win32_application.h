#pragma once
// The window system as a whole on the Win32 API: the window classes, the message loop, the
// error box and the icon of every window. The process is told that it paints for the screen's
// real pixels, so that Windows never stretches the picture on a screen at another scale: one
// picture pixel is one screen pixel, and a click hits what it shows. The forms core sizes the
// form for the system's scale, which screen_dpi reports; a window on a screen of another
// scale follows it when Windows says so (WM_DPICHANGED).

#include <windows.h>

#include <vector>

#include "platform/forms/backend.h"

namespace platform::win32 {

class FormWindow;

class Win32Application final : public backend::Application {
 public:
  void start() override;
  bool started() const override { return started_; }
  std::unique_ptr<backend::FormWindow> create_window(backend::WindowClient& client) override;
  void run(backend::FormWindow& main) override;
  void stop() override;
  void show_error_box(const std::string& title, const std::string& text) override;
  // The icon resource of the program, which holds the same drawing as `icon`.
  void set_icon(const icon_picture& icon) override;
  int screen_dpi() const override;
  // The work area of the monitor that holds `outer`, or of the nearest one.
  rect work_area(const rect& outer) const override;
  // Shift turns the wheel sideways and Ctrl zooms, as Windows programs have it.
  backend::wheel_platform conventions() const override { return backend::wheel_platform::windows; }

  // The windows that exist, so that a new icon reaches each; a form window registers itself.
  void add_window(FormWindow& window);
  void remove_window(FormWindow& window);
  // The main window has been closed: the message loop ends.
  void main_closed(const FormWindow& window);

 private:
  void apply_icons(FormWindow& window) const;
  void destroy_icons();

  bool started_ = false;
  const FormWindow* main_ = nullptr;
  std::vector<FormWindow*> windows_;
  HICON large_icon_ = nullptr;  // the title bar's and the taskbar's
  HICON small_icon_ = nullptr;
};

// The application object of this backend.
Win32Application& win32_application();

}  // namespace platform::win32
