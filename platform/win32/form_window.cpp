// The window behind a TForm (see form_window.h).

#include "platform/win32/form_window.h"

#include <windowsx.h>

#include <algorithm>
#include <limits>

#include "platform/forms/scroll_glide.h"
#include "platform/os/utf16.h"
#include "platform/win32/image_view.h"
#include "platform/win32/win32_application.h"
#include "platform/win32/win32_convert.h"
#include "platform/win32/window_dpi.h"

namespace platform::win32 {

namespace {

constexpr wchar_t class_name[] = L"PlatformForm";
// The timer of the frames while the content glides.
constexpr UINT_PTR frame_timer = 1;
// A wheel message's delta counts in the core's units.
static_assert(WHEEL_DELTA == backend::wheel_notch);

using backend::wheel_kind;

int bar_kind(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? SB_HORZ : SB_VERT; }

// Whether `window` shows bar `which` now, as its style says.
bool shows_bar(HWND window, backend::scroll_bar which) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  return (style & (which == backend::scroll_bar::horizontal ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// The user's setting for the wheel, or the tilt wheel: lines (or characters) a notch, or a
// page a notch; three lines where the system cannot say.
backend::wheel_setting wheel_setting_of(wheel_kind wheel) {
  UINT lines = 3;
  if (!SystemParametersInfoW(wheel == wheel_kind::vertical ? SPI_GETWHEELSCROLLLINES : SPI_GETWHEELSCROLLCHARS, 0,
                             &lines, 0))
    lines = 3;
  if (lines == WHEEL_PAGESCROLL) return {0, true};
  return {static_cast<std::int32_t>(std::min<UINT>(lines, std::numeric_limits<std::int32_t>::max())), false};
}

// Sets what `info` asks of a scroll bar, unless the bar shows all of it already. Every change
// redraws the bar, which under Wine takes over 10 ms, and a state that the core tells anew may
// differ only in what Windows does not show (the line step).
void set_scroll_info(HWND window, int bar, const SCROLLINFO& info) {
  SCROLLINFO now{};
  now.cbSize = sizeof now;
  now.fMask = info.fMask;
  const bool same = GetScrollInfo(window, bar, &now) &&
                    (!(info.fMask & SIF_RANGE) || (now.nMin == info.nMin && now.nMax == info.nMax)) &&
                    (!(info.fMask & SIF_PAGE) || now.nPage == info.nPage) &&
                    (!(info.fMask & SIF_POS) || now.nPos == info.nPos);
  if (!same) SetScrollInfo(window, bar, &info, TRUE);
}

}  // namespace

void FormWindow::register_class() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = window_procedure<FormWindow>;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.lpszClassName = class_name;
  RegisterClassExW(&window_class);
}

FormWindow::FormWindow(backend::WindowClient& client) : client_(client) {
  // Unowned and with WS_EX_APPWINDOW: a top-level window with a taskbar button of its own.
  window_ =
      CreateWindowExW(WS_EX_APPWINDOW, class_name, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  win32_application().add_window(*this);
  ready_ = true;
}

FormWindow::~FormWindow() {
  win32_application().remove_window(*this);
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (brush_) DeleteObject(brush_);
}

void FormWindow::set_icons(HICON large, HICON small) {
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  // The class's too, which the task switcher may ask for instead.
  SetClassLongPtrW(window_, GCLP_HICON, reinterpret_cast<LONG_PTR>(large));
  SetClassLongPtrW(window_, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(small));
}

void FormWindow::set_caption(const std::string& caption) {
  SetWindowTextW(window_, os::utf16_from_utf8(caption).c_str());
}

void FormWindow::set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  // The window rectangle includes the frame and the title bar.
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // WM_SIZE has reported the new client area, unless the size stayed; the core hears of the
  // client area at least once.
  report_client();
}

void FormWindow::set_color(TColor color) {
  color_ = color;
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(to_colorref(color));
  InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::show() {
  // Activated as it is shown, the window takes the keyboard, and hands it on to an image with
  // parts (WM_SETFOCUS).
  ShowWindow(window_, SW_SHOWNORMAL);
  SetFocus(window_);
  UpdateWindow(window_);
}

void FormWindow::close() {
  ShowWindow(window_, SW_HIDE);
  win32_application().main_closed(*this);
}

bool FormWindow::visible() const { return IsWindowVisible(window_) != FALSE; }

std::unique_ptr<backend::ImageView> FormWindow::create_image(backend::ImageClient& client, const std::string& name) {
  return std::make_unique<ImageView>(client, *this, name);
}

void FormWindow::add_image(ImageView& image) { images_.push_back(&image); }

void FormWindow::remove_image(ImageView& image) { std::erase(images_, &image); }

void FormWindow::pass_focus_on() {
  // The core moves the keyboard's focus among the parts of the first image that has any.
  for (ImageView* image : images_)
    if (image->takes_keyboard()) {
      SetFocus(image->handle());
      return;
    }
}

void FormWindow::report_client() {
  if (!ready_) return;
  RECT client{};
  GetClientRect(window_, &client);
  // Windows hands out device pixels, and the picture is drawn one of its pixels per screen
  // pixel at every scale: the ratio is 1.
  const backend::client_area area{client.right,
                                  client.bottom,
                                  shows_bar(window_, backend::scroll_bar::horizontal),
                                  shows_bar(window_, backend::scroll_bar::vertical),
                                  system_metric_for(window_, SM_CYHSCROLL),
                                  system_metric_for(window_, SM_CXVSCROLL),
                                  1.0,
                                  to_rgb32(GetSysColor(COLOR_HIGHLIGHT))};
  if (area == reported_) return;
  // Noted before the core hears of it: what the core then shows may resize the client area
  // again, and that report comes from inside this one.
  reported_ = area;
  client_.client_changed(area);
}

void FormWindow::set_scroll_bar(backend::scroll_bar which, const backend::scroll_bar_state& state) {
  const int bar = bar_kind(which);
  // Windows's range runs to the last pixel of the content; its largest position is then the
  // content beyond the page. The bars' own arrows are not asked how far a line is: the core
  // handles every click on them.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = state.shown ? state.extent - 1 : 0;
  info.nPage = state.shown ? static_cast<UINT>(state.page) : 0;
  info.nPos = state.position;
  set_scroll_info(window_, bar, info);
  // SetScrollInfo may show or hide the bar by itself; the style says what the window shows.
  if (shows_bar(window_, which) != state.shown) ShowScrollBar(window_, bar, state.shown);
}

void FormWindow::scroll_content(std::int32_t x, std::int32_t y) {
  const int dx = content_position_.x - x;
  const int dy = content_position_.y - y;
  content_position_ = {x, y};
  if (dx == 0 && dy == 0) return;
  // The images are child windows: moving the contents moves them along.
  ScrollWindowEx(window_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  UpdateWindow(window_);
}

void FormWindow::start_frames() {
  SetTimer(window_, frame_timer, static_cast<UINT>(scroll_glide::frame_interval.count()), nullptr);
}

void FormWindow::stop_frames() { KillTimer(window_, frame_timer); }

void FormWindow::on_scroll(backend::scroll_bar which, WPARAM request) {
  using backend::bar_gesture;
  bar_gesture gesture{};
  switch (LOWORD(request)) {
    case SB_LINEUP: gesture = bar_gesture::line_back; break;
    case SB_LINEDOWN: gesture = bar_gesture::line_forward; break;
    case SB_PAGEUP: gesture = bar_gesture::page_back; break;
    case SB_PAGEDOWN: gesture = bar_gesture::page_forward; break;
    case SB_TOP: gesture = bar_gesture::to_start; break;
    case SB_BOTTOM: gesture = bar_gesture::to_end; break;
    case SB_THUMBTRACK: gesture = bar_gesture::drag; break;
    case SB_THUMBPOSITION: gesture = bar_gesture::drop; break;
    default: return;  // SB_ENDSCROLL: the bar already stands where the last request put it
  }
  backend::bar_request asked{gesture, 0};
  if (gesture == bar_gesture::drag || gesture == bar_gesture::drop) {
    // The message's own position has 16 bits; the bar's has 32.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window_, bar_kind(which), &info);
    asked.position = info.nTrackPos;
  }
  client_.bar_requested(which, asked, backend::clock::now());
}

void FormWindow::on_wheel(UINT message, WPARAM wparam, LPARAM lparam) {
  const wheel_kind wheel = message == WM_MOUSEHWHEEL ? wheel_kind::tilt : wheel_kind::vertical;
  // The pointer comes in screen coordinates; it may lie over a bar, outside the client area.
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ScreenToClient(window_, &at);
  const backend::wheel_event event{wheel,
                                   GET_WHEEL_DELTA_WPARAM(wparam),
                                   to_shift_state(GET_KEYSTATE_WPARAM(wparam), false),
                                   wheel_setting_of(wheel),
                                   at.x,
                                   at.y};
  client_.wheel_turned(event, backend::clock::now());
}

LRESULT FormWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (!ready_) return DefWindowProcW(window_, message, wparam, lparam);
  switch (message) {
    case WM_CLOSE: close(); return 0;
    case WM_SIZE:
      // A minimized window shows no client area; its facts come back with its restore.
      if (wparam != SIZE_MINIMIZED) report_client();
      return 0;
    case WM_HSCROLL: on_scroll(backend::scroll_bar::horizontal, wparam); return 0;
    case WM_VSCROLL: on_scroll(backend::scroll_bar::vertical, wparam); return 0;
    case WM_TIMER:
      if (wparam == frame_timer) client_.frame(backend::clock::now());
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: on_wheel(message, wparam, lparam); return 0;
    case WM_KEYDOWN:
      // A key that the core gives no meaning goes on to the system's own handling.
      if (client_.key_pressed(key_down_event(wparam, lparam), backend::clock::now())) return 0;
      return DefWindowProcW(window_, message, wparam, lparam);
    case WM_KEYUP:
      if (client_.key_released(key_up_event(wparam), backend::clock::now())) return 0;
      return DefWindowProcW(window_, message, wparam, lparam);
    case WM_SETFOCUS: pass_focus_on(); return 0;
    case WM_KILLFOCUS: keyboard_lost(); return 0;
    case WM_SYSCOLORCHANGE:
      // The user chose other colours: a system colour of the background takes its new value,
      // and the focus ring the new highlight, when the system repaints the windows.
      if (brush_) set_color(color_);
      report_client();
      return 0;
    // The background is one solid fill of what needs painting (the images paint themselves).
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC target = BeginPaint(window_, &paint);
      FillRect(target, &paint.rcPaint, background());
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_DPICHANGED: {
      // On a screen of another scale Windows has scaled the window's size already (so a size
      // the user chose stays theirs) and asks for this rectangle whole; the bars' thickness
      // follows the new dpi, then the core's line step. The picture keeps one of its pixels
      // per screen pixel.
      if (const auto* suggested = reinterpret_cast<const RECT*>(lparam))
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      report_client();
      client_.dpi_changed(HIWORD(wparam));
      return 0;
    }
    default: return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace platform::win32
