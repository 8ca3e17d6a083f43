// The window behind an image (see image_view.h).

#include "platform/win32/image_view.h"

#include <tpcshrd.h>
#include <windowsx.h>

#include <algorithm>
#include <new>

#include "platform/graphics/bitmap.h"
#include "platform/os/utf16.h"
#include "platform/win32/accessible_image.h"
#include "platform/win32/form_window.h"
#include "platform/win32/win32_convert.h"

namespace platform::win32 {

namespace {

// Shows a client's picture in a child window of a form and passes mouse presses and releases on it
// back to that client. Messages arrive in handle, which sends buttons through deliver and painting
// through paint; each paint asks the client for the picture again. The form supplies the scroll
// position, background colour and buffering choice, and must outlive the view, which refers to it.
// register_class has to run before the first view is constructed, because window creation looks
// the class up by this name.
constexpr wchar_t class_name[] = L"PlatformImage";

// What the core renders is painted a band of rows at a time through one small buffer, so that
// the memory a paint takes never grows with the zoom or the window.
constexpr std::int32_t band_rows = 64;

// The message by which a screen reader's press reaches the core: its wParam is the part.
constexpr UINT press_message = WM_USER;

// What a finger or the pen on the image does not start: the right click after a press and hold
// (and its wait before the press), the flicks, and the feedback of the pen's taps.
constexpr LRESULT no_system_gestures = TABLET_DISABLE_PRESSANDHOLD | TABLET_DISABLE_PENTAPFEEDBACK |
                                       TABLET_DISABLE_PENBARRELFEEDBACK | TABLET_DISABLE_FLICKS;

bool is_empty(const rect& r) { return r.left >= r.right || r.top >= r.bottom; }

rect intersection(const rect& a, const rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// `area` of the form's client area in the coordinates of a child window whose corner is `corner`.
RECT in_window(const rect& area, POINT corner) {
  return {area.left - corner.x, area.top - corner.y, area.right - corner.x, area.bottom - corner.y};
}

}  // namespace

void ImageView::register_class() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_DBLCLKS;  // the second press of a double click comes as its own message
  window_class.lpfnWndProc = window_procedure<ImageView>;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.lpszClassName = class_name;
  RegisterClassExW(&window_class);
}

ImageView::ImageView(backend::ImageClient& client, FormWindow& form, const std::string& name)
    : client_(client), form_(form) {
  // Empty until the core places it.
  window_ = CreateWindowExW(0, class_name, os::utf16_from_utf8(name).c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                            form.handle(), nullptr, GetModuleHandleW(nullptr), this);
  form_.add_image(*this);
}

ImageView::~ImageView() {
  form_.remove_image(*this);
  // The form takes the keyboard back, and hands it to another image that has parts.
  if (window_ && has_keyboard()) SetFocus(form_.handle());
  if (accessible_) {
    accessible_->disconnect();
    accessible_->Release();
  }
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

HWND ImageView::form_handle() const { return form_.handle(); }

POINT ImageView::corner() const {
  RECT bounds{};
  GetWindowRect(window_, &bounds);
  POINT at{bounds.left, bounds.top};
  ScreenToClient(form_.handle(), &at);
  return at;
}

void ImageView::place(const backend::image_placement& placement) {
  placement_ = placement;
  const rect& content = placement.content;
  const POINT at = corner();
  RECT size{};
  GetClientRect(window_, &size);
  if (at.x != content.left || at.y != content.top || size.right != content.right - content.left ||
      size.bottom != content.bottom - content.top)
    SetWindowPos(window_, nullptr, content.left, content.top, content.right - content.left,
                 content.bottom - content.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ImageView::repaint(const rect& area) {
  const RECT changed = in_window(area, corner());
  InvalidateRect(window_, &changed, FALSE);
}

void ImageView::set_capture(bool captured) {
  if (captured) {
    SetCapture(window_);
  } else if (GetCapture() == window_) {
    releasing_capture_ = true;
    ReleaseCapture();
    releasing_capture_ = false;
  }
}

void ImageView::parts_changed() {
  // The window that the system's own object names: what the parts are as a whole.
  if (const std::string name = client_.parts_name(); !name.empty())
    SetWindowTextW(window_, os::utf16_from_utf8(name).c_str());
  NotifyWinEvent(EVENT_OBJECT_REORDER, window_, OBJID_CLIENT, CHILDID_SELF);
  // An image that has parts now takes the keyboard from its form; one that has none gives it
  // back.
  if (takes_keyboard() && GetFocus() == form_.handle())
    SetFocus(window_);
  else if (!takes_keyboard() && has_keyboard())
    SetFocus(form_.handle());
}

void ImageView::part_state_changed(std::int32_t index) {
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window_, OBJID_CLIENT, index + 1);
}

void ImageView::part_focused(std::int32_t index) {
  // Without the keyboard, the window's focus is nobody's: a screen reader hears of it when the
  // window gets the keyboard (WM_SETFOCUS).
  if (has_keyboard()) NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_CLIENT, index + 1);
}

void ImageView::take_keyboard() {
  if (GetActiveWindow() == form_.handle()) SetFocus(window_);
}

void ImageView::press_later(std::int32_t index) { PostMessageW(window_, press_message, static_cast<WPARAM>(index), 0); }

LRESULT ImageView::accessible_object(WPARAM flags) {
  if (!accessible_) accessible_ = new (std::nothrow) AccessibleImage(*this);
  return accessible_ ? accessible_->answer(flags) : 0;
}

void ImageView::fill(HDC target, const rect& area, POINT corner) const {
  if (is_empty(area)) return;
  const RECT filled = in_window(area, corner);
  FillRect(target, &filled, form_.background());
}

void ImageView::paint(HDC target, const rect& area, POINT corner) {
  const rect shown = intersection(area, client_.picture_area());
  // The form's background where the picture does not reach: all of an image without one, and
  // the part of the image beyond it.
  if (is_empty(shown)) {
    fill(target, area, corner);
    return;
  }
  fill(target, {area.left, area.top, area.right, shown.top}, corner);
  fill(target, {area.left, shown.bottom, area.right, area.bottom}, corner);
  fill(target, {area.left, shown.top, shown.left, shown.bottom}, corner);
  fill(target, {shown.right, shown.top, area.right, shown.bottom}, corner);
  const TBitmap* picture = client_.one_to_one();
  if (!picture) {
    paint_rendered(target, shown, corner);
    return;
  }
  // Each device pixel from the image's corner shows the picture pixel of the same number: the
  // window's own coordinates are picture pixels, and the picture's rows are copied as they are.
  const RECT from = in_window(shown, corner);
  const RECT copied{std::max<LONG>(from.left, 0), std::max<LONG>(from.top, 0),
                    std::min<LONG>(from.right, picture->Width()), std::min<LONG>(from.bottom, picture->Height())};
  if (copied.left >= copied.right || copied.top >= copied.bottom) return;
  BITMAPINFO dib{};
  dib.bmiHeader = describe_bitmap(*picture);
  // The whole picture is described; SetDIBitsToDevice counts its rows from the bottom even
  // for a top-down picture, so the source rectangle's y is measured from there.
  SetDIBitsToDevice(target, copied.left, copied.top, static_cast<DWORD>(copied.right - copied.left),
                    static_cast<DWORD>(copied.bottom - copied.top), copied.left, picture->Height() - copied.bottom, 0,
                    static_cast<UINT>(picture->Height()), picture->ScanLine(0), &dib, DIB_RGB_COLORS);
}

void ImageView::paint_rendered(HDC target, const rect& area, POINT corner) {
  const std::int32_t width = area.right - area.left;
  const std::size_t needed = static_cast<std::size_t>(width) * band_rows;
  if (band_.size() < needed) {
    try {
      band_.resize(needed);
    } catch (const std::bad_alloc&) {
      // Without the memory for a band the form's colour shows instead, until the next paint.
      fill(target, area, corner);
      return;
    }
  }
  BITMAPINFO dib{};
  for (std::int32_t top = area.top; top < area.bottom; top += band_rows) {
    const std::int32_t rows = std::min(band_rows, area.bottom - top);
    client_.render({area.left, top, area.right, top + rows}, band_.data(), width);
    dib.bmiHeader = describe_rgb32_band(width, rows);
    SetDIBitsToDevice(target, area.left - corner.x, top - corner.y, static_cast<DWORD>(width), static_cast<DWORD>(rows),
                      0, 0, 0, static_cast<UINT>(rows), band_.data(), &dib, DIB_RGB_COLORS);
  }
}

void ImageView::on_paint() {
  PAINTSTRUCT paint_info;
  const HDC target = BeginPaint(window_, &paint_info);
  // Only what can be seen is painted: zoomed in, the window is many times the client area,
  // and after a resize Windows asks for all of what it has gained.
  RECT area = paint_info.rcPaint;
  RECT visible{};
  const int clip = GetClipBox(target, &visible);
  if (clip == NULLREGION || (clip != ERROR && !IntersectRect(&area, &paint_info.rcPaint, &visible)))
    SetRectEmpty(&area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width > 0 && height > 0) {
    const POINT at = corner();
    const rect in_client{area.left + at.x, area.top + at.y, area.right + at.x, area.bottom + at.y};
    const HDC buffer = form_.double_buffered() ? CreateCompatibleDC(target) : nullptr;
    const HBITMAP pixels = buffer ? CreateCompatibleBitmap(target, width, height) : nullptr;
    if (pixels) {
      // Composed off-screen, then copied to the screen in one transfer.
      const HGDIOBJ previous = SelectObject(buffer, pixels);
      SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
      paint(buffer, in_client, at);
      SetViewportOrgEx(buffer, 0, 0, nullptr);
      BitBlt(target, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
      SelectObject(buffer, previous);
      DeleteObject(pixels);
    } else {
      paint(target, in_client, at);
    }
    if (buffer) DeleteDC(buffer);
  }
  EndPaint(window_, &paint_info);
}

void ImageView::deliver(direction which, TMouseButton button, WPARAM keys, LPARAM at, bool double_click) {
  // Signed: with the mouse captured, a release left or above the window has negative ones.
  const POINT offset = corner();
  const backend::pointer_event event{button, to_shift_state(keys, double_click), GET_X_LPARAM(at) + offset.x,
                                     GET_Y_LPARAM(at) + offset.y};
  if (which == direction::down)
    client_.pointer_down(event);
  else
    client_.pointer_up(event);
}

void ImageView::deliver_touch(UINT message, WPARAM pointer, LPARAM at) {
  const std::int64_t touch = GET_POINTERID_WPARAM(pointer);
  // The system has ended the touch (a pointer's capture taken away, or a lift marked as
  // cancelled): it releases nothing.
  if (message == WM_POINTERCAPTURECHANGED || IS_POINTER_CANCELED_WPARAM(pointer)) {
    client_.touch_cancelled(touch);
    return;
  }
  // On the screen, in the form's client coordinates; a lift outside the window comes here too,
  // as the system keeps a touch's messages for the window it landed on.
  POINT place{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  ScreenToClient(form_.handle(), &place);
  if (message == WM_POINTERDOWN)
    client_.touch_down(touch, place.x, place.y);
  else
    client_.touch_up(touch, place.x, place.y);
}

LRESULT ImageView::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN: deliver(direction::down, mbLeft, wparam, lparam, false); return 0;
    case WM_RBUTTONDOWN: deliver(direction::down, mbRight, wparam, lparam, false); return 0;
    case WM_MBUTTONDOWN: deliver(direction::down, mbMiddle, wparam, lparam, false); return 0;
    case WM_LBUTTONDBLCLK: deliver(direction::down, mbLeft, wparam, lparam, true); return 0;
    case WM_RBUTTONDBLCLK: deliver(direction::down, mbRight, wparam, lparam, true); return 0;
    case WM_MBUTTONDBLCLK: deliver(direction::down, mbMiddle, wparam, lparam, true); return 0;
    case WM_LBUTTONUP: deliver(direction::up, mbLeft, wparam, lparam, false); return 0;
    case WM_RBUTTONUP: deliver(direction::up, mbRight, wparam, lparam, false); return 0;
    case WM_MBUTTONUP: deliver(direction::up, mbMiddle, wparam, lparam, false); return 0;
    case WM_CAPTURECHANGED:
      // Another window has taken the capture, or the system has ended it: the core no longer
      // holds the pointer. A release of this view's own the core has asked for.
      if (!releasing_capture_ && reinterpret_cast<HWND>(lparam) != window_) client_.capture_lost();
      return 0;
    // Without EnableMouseInPointer, which the program never calls, only fingers and the pen
    // come as pointer messages, so no pointer's type is asked (GetPointerType, where Windows
    // has it, fails under Wine). Handled here, they make no mouse messages.
    case WM_POINTERDOWN:
    case WM_POINTERUP:
    case WM_POINTERCAPTURECHANGED: deliver_touch(message, wparam, lparam); return 0;
    case WM_TABLET_QUERYSYSTEMGESTURESTATUS: return no_system_gestures;
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: on_paint(); return 0;
    case WM_SETFOCUS:
      // A screen reader asks the window's object which part has the focus, and hears of it.
      if (const std::int32_t focused = client_.focused_part(); focused >= 0)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_CLIENT, focused + 1);
      return 0;
    case WM_KILLFOCUS:
      // A key held now is let go where this window no longer hears it.
      form_.keyboard_lost();
      return 0;
    case WM_GETOBJECT:
      // Only the client area's object is the image's own; Windows makes the others (and UI
      // Automation, asking for its own, reads this one through its bridge).
      if (static_cast<LONG>(static_cast<DWORD>(lparam)) == OBJID_CLIENT)
        if (const LRESULT object = accessible_object(wparam)) return object;
      return DefWindowProcW(window_, message, wparam, lparam);
    case press_message: client_.press_part(static_cast<std::int32_t>(wparam)); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
      // The form scrolls, zooms and moves the focus among the parts.
      return SendMessageW(form_.handle(), message, wparam, lparam);
    default: return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace platform::win32
