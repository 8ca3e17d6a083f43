#pragma once
// The window procedure of the backend's window classes. Each window belongs to one object,
// handed to CreateWindowExW as its last argument; the object learns its window's handle with
// the first message, and every message goes to its handle(). An exception that leaves it is
// shown in the error box: nothing may unwind through the system's frames.

#include <windows.h>

#include "platform/forms/forms.h"

namespace platform::win32 {

// Owner has `HWND window_` and `LRESULT handle(UINT, WPARAM, LPARAM)`, and names this
// function its friend.
template <typename Owner>
LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    created->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  try {
    return self->handle(message, wparam, lparam);
  } catch (...) {
    Application->HandleException();
    return 0;
  }
}

}  // namespace platform::win32
