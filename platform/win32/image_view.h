#pragma once
// The window behind an image: a child of its form's client area that paints the picture at
// its top-left corner, repaints only the rectangles the core reports as changed, and hands
// every mouse button's presses and releases to the core in the image's client coordinates,
// which are picture pixels. A left press captures the mouse, so that its release arrives
// even outside the window; the second press of a double click carries ssDouble.

#include <windows.h>

#include <string>

#include "platform/forms/backend.h"
#include "platform/win32/window_procedure.h"

namespace platform::win32 {

class FormWindow;

class ImageView final : public backend::ImageView {
 public:
  static void register_class();

  ImageView(backend::ImageClient& client, FormWindow& form, const std::string& name);
  ~ImageView() override;
  ImageView(const ImageView&) = delete;
  ImageView& operator=(const ImageView&) = delete;

  void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void repaint(const rect& area) override;
  void repaint_all() override { InvalidateRect(window_, nullptr, FALSE); }

 private:
  enum class direction : std::uint8_t { down, up };

  template <typename Owner>
  friend LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void deliver(direction which, TMouseButton button, WPARAM keys, LPARAM at, bool double_click);
  // Paints `area` of the client area: the picture where it reaches, the form's background
  // beyond it.
  void paint(HDC target, const RECT& area);

  backend::ImageClient& client_;
  FormWindow& form_;
  HWND window_ = nullptr;
};

}  // namespace platform::win32
