#pragma once
// The window behind an image: a child of its form's client area that covers the image's
// content where the core places it (at the zoom, it may reach far beyond the client area). It
// paints what the core says each device pixel shows, repaints only the rectangles the core
// reports, and hands every mouse button's presses and releases to the core in the form's
// client coordinates (device pixels); the second press of a double click carries ssDouble. It
// captures the mouse when the core says so, and tells the core when another window takes the
// capture. The wheel and the keys go on to the form.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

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

  void place(const backend::image_placement& placement) override;
  void repaint(const rect& area) override;
  void set_capture(bool captured) override;

 private:
  enum class direction : std::uint8_t { down, up };

  template <typename Owner>
  friend LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  // Where the window's corner stands in the form's client area now. The form moves its child
  // windows when it scrolls, before the core places them anew, so this, not the placement last
  // applied, relates the window's own coordinates to the client area's.
  POINT corner() const;
  void deliver(direction which, TMouseButton button, WPARAM keys, LPARAM at, bool double_click);
  void on_paint();
  // Paints `area` of the form's client area into `target`, whose coordinates are the window's,
  // `corner` being its corner in the client area: the picture where it shows, the form's
  // background elsewhere.
  void paint(HDC target, const rect& area, POINT corner);
  // Fills `area` of the client area with the form's background.
  void fill(HDC target, const rect& area, POINT corner) const;
  // Paints `area` (inside the picture) a band of rows at a time from what the core renders.
  void paint_rendered(HDC target, const rect& area, POINT corner);

  backend::ImageClient& client_;
  FormWindow& form_;
  HWND window_ = nullptr;
  // Set while this view lets the capture go itself, which the core knows of.
  bool releasing_capture_ = false;
  // The band that the core renders into, kept from one paint to the next.
  std::vector<std::uint32_t> band_;
};

}  // namespace platform::win32
