#pragma once
// The window behind an image: a child of its form's client area that covers the image's
// content where the core places it (at the zoom, it may reach far beyond the client area). It
// paints what the core says each device pixel shows, repaints only the rectangles the core
// reports, and hands every mouse button's presses and releases to the core in the form's
// client coordinates (device pixels); the second press of a double click carries ssDouble. It
// captures the mouse when the core says so, and tells the core when another window takes the
// capture. Touches and the pen come as pointer messages, which it hands to the core as
// touches, with the system's press-and-hold turned off. An image with parts holds the
// keyboard's focus, so that a screen reader finds the focused part in the focused window; the
// wheel and the keys go on to the form. Its screen reader's object is accessible_image.h's,
// and it tells screen readers what the core says changed.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/win32/window_procedure.h"

namespace platform::win32 {

class AccessibleImage;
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
  void parts_changed() override;
  void part_state_changed(std::int32_t index) override;
  void part_focused(std::int32_t index) override;

  // Whether this image takes the keyboard's focus when its form gets it: an image with parts.
  bool takes_keyboard() const { return client_.part_count() > 0; }

  // What its screen reader's object asks of it.
  backend::ImageClient& client() const { return client_; }
  HWND handle() const { return window_; }
  HWND form_handle() const;
  // The part of the form's client area that shows the image now.
  const rect& visible() const { return placement_.visible; }
  // Whether the window has the keyboard's focus.
  bool has_keyboard() const { return GetFocus() == window_; }
  // Gives the window the keyboard's focus if its form is the active window.
  void take_keyboard();
  // Presses part `index` once the message that this posts arrives.
  void press_later(std::int32_t index);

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
  // A pointer message of a finger or the pen: its pointer id in wParam, where it is on the
  // screen in lParam.
  void deliver_touch(UINT message, WPARAM pointer, LPARAM at);
  // The answer to WM_GETOBJECT for the window's client area; 0 when there is none.
  LRESULT accessible_object(WPARAM flags);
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
  backend::image_placement placement_;  // where the core last placed the image
  // The object that screen readers read, made at their first question.
  AccessibleImage* accessible_ = nullptr;
  // Set while this view lets the capture go itself, which the core knows of.
  bool releasing_capture_ = false;
  // The band that the core renders into, kept from one paint to the next.
  std::vector<std::uint32_t> band_;
};

}  // namespace platform::win32
