// The window behind an image (see image_view.h).

#include "platform/win32/image_view.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/graphics/bitmap.h"
#include "platform/os/utf16.h"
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
  const POINT scrolled = form.scroll_position();
  // Starts without a size at the content's origin, so nothing shows until set_bounds gives it one.
  window_ = CreateWindowExW(0, class_name, os::utf16_from_utf8(name).c_str(), WS_CHILD | WS_VISIBLE, -scrolled.x,
                            -scrolled.y, 0, 0, form.handle(), nullptr, GetModuleHandleW(nullptr), this);
}

ImageView::~ImageView() {
  if (window_) {
    // DestroyWindow sends messages before it returns; clearing the pointer first keeps them from
    // reaching a half-destroyed object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void ImageView::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  // The client position of the scrolled content's point (left, top).
  const POINT scrolled = form_.scroll_position();
  // Content x 300 in a form scrolled by 120 lands at client x 180. Later scrolling moves the child
  // windows from the form, without a call here.
  SetWindowPos(window_, nullptr, left - scrolled.x, top - scrolled.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ImageView::repaint(const rect& area) {
  const RECT changed{area.left, area.top, area.right, area.bottom};
  InvalidateRect(window_, &changed, FALSE);
}

// Takes area in window coordinates, even when target is the off-screen buffer, whose origin handle
// shifts to match.
void ImageView::paint(HDC target, const RECT& area) {
  const TBitmap& picture = client_.picture();
  const HBRUSH background = CreateSolidBrush(form_.background());
  FillRect(target, &area, background);
  DeleteObject(background);
  if (picture.Empty()) return;  // an empty picture shows the form behind it
  // For a picture 120 wide and 100 high, area (50, 10)-(200, 30) is cut to (50, 10)-(120, 30), and
  // the source y below becomes 100 - 30 = 70.
  const RECT shown{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                   std::min<LONG>(area.right, picture.Width()), std::min<LONG>(area.bottom, picture.Height())};
  if (shown.left >= shown.right || shown.top >= shown.bottom) return;
  BITMAPINFO dib{};
  dib.bmiHeader = describe_bitmap(picture);
  // The whole picture is described; SetDIBitsToDevice counts its rows from the bottom even
  // for a top-down picture, so the source rectangle's y is measured from there.
  SetDIBitsToDevice(target, shown.left, shown.top, static_cast<DWORD>(shown.right - shown.left),
                    static_cast<DWORD>(shown.bottom - shown.top), shown.left, picture.Height() - shown.bottom, 0,
                    static_cast<UINT>(picture.Height()), picture.ScanLine(0), &dib, DIB_RGB_COLORS);
}

void ImageView::deliver(direction which, TMouseButton button, WPARAM keys, LPARAM at, bool double_click) {
  // Signed: with the mouse captured, a release left or above the window has negative ones.
  const backend::mouse_event event{button, to_shift_state(keys, double_click), GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (which == direction::down) {
    // Capture makes a left drag's release arrive here even outside the window.
    if (button == mbLeft) SetCapture(window_);
    client_.mouse_down(event);
  } else {
    // Capture may have passed to another window meanwhile, and only our own is given up, before
    // the client reacts.
    if (button == mbLeft && GetCapture() == window_) ReleaseCapture();
    client_.mouse_up(event);
  }
}

LRESULT ImageView::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN: deliver(direction::down, mbLeft, wparam, lparam, false); return 0;
    case WM_RBUTTONDOWN: deliver(direction::down, mbRight, wparam, lparam, false); return 0;
    case WM_MBUTTONDOWN: deliver(direction::down, mbMiddle, wparam, lparam, false); return 0;
    // Windows sends this in place of the second press, so it must count as a press too or the
    // client would miss one.
    case WM_LBUTTONDBLCLK: deliver(direction::down, mbLeft, wparam, lparam, true); return 0;
    case WM_RBUTTONDBLCLK: deliver(direction::down, mbRight, wparam, lparam, true); return 0;
    case WM_MBUTTONDBLCLK: deliver(direction::down, mbMiddle, wparam, lparam, true); return 0;
    case WM_LBUTTONUP: deliver(direction::up, mbLeft, wparam, lparam, false); return 0;
    case WM_RBUTTONUP: deliver(direction::up, mbRight, wparam, lparam, false); return 0;
    case WM_MBUTTONUP: deliver(direction::up, mbMiddle, wparam, lparam, false); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint_info;
      const HDC target = BeginPaint(window_, &paint_info);
      const RECT& area = paint_info.rcPaint;
      const int width = area.right - area.left;
      const int height = area.bottom - area.top;
      if (width > 0 && height > 0 && form_.double_buffered()) {
        // Composed off-screen, then copied to the screen in one transfer.
        const HDC buffer = CreateCompatibleDC(target);
        // Made to match the target: a new memory context holds a monochrome bitmap, and matching
        // that would lose the colours.
        const HBITMAP pixels = CreateCompatibleBitmap(target, width, height);
        const HGDIOBJ previous = SelectObject(buffer, pixels);
        // The buffer is only as big as the area: for one starting at (40, 30), window point (40,
        // 30) falls on buffer pixel (0, 0).
        SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
        paint(buffer, area);
        // The copy reads from (0, 0), which would lie outside the bitmap with the shift still set.
        SetViewportOrgEx(buffer, 0, 0, nullptr);
        BitBlt(target, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while selected into a context.
        SelectObject(buffer, previous);
        DeleteObject(pixels);
        DeleteDC(buffer);
      } else if (width > 0 && height > 0) {
        paint(target, area);
      }
      EndPaint(window_, &paint_info);
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // The form scrolls.
      return SendMessageW(form_.handle(), message, wparam, lparam);
    default: return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace platform::win32
