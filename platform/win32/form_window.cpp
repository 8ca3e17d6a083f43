// The window behind a TForm (see form_window.h).

#include "platform/win32/form_window.h"

#include <algorithm>

#include "platform/os/utf16.h"
#include "platform/win32/image_view.h"
#include "platform/win32/win32_application.h"
#include "platform/win32/win32_convert.h"

namespace platform::win32 {

namespace {

constexpr wchar_t class_name[] = L"PlatformForm";
// The timer of the frames while the content glides, and how often it fires.
constexpr UINT_PTR frame_timer = 1;
constexpr UINT frame_milliseconds = 10;
// A click on an arrow moves this many pixels; one in the trough moves by the client size.
constexpr int line_step = 20;

int bar_kind(int index) { return index == 0 ? SB_HORZ : SB_VERT; }
backend::scroll_bar bar_of(int index) {
  return index == 0 ? backend::scroll_bar::horizontal : backend::scroll_bar::vertical;
}

// Sets what `info` asks of a scroll bar, unless the bar shows all of it already. Every change
// redraws the bar, which under Wine takes over 10 ms, and when the window is shown its first
// WM_SIZE sets each bar to what it already has, four times.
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
  update_scroll_bars();
}

void FormWindow::set_color(TColor color) {
  colour_ = to_colorref(color);
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(colour_);
  InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::show() {
  ShowWindow(window_, SW_SHOWNORMAL);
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

void FormWindow::set_content_size(std::int32_t width, std::int32_t height) {
  bars_[0].extent = width;
  bars_[1].extent = height;
  update_scroll_bars();
}

void FormWindow::update_scroll_bars() {
  if (updating_bars_ || !window_) return;
  updating_bars_ = true;
  const int extent[2] = {bars_[0].extent, bars_[1].extent};
  // The client area without any bar, then the bars that the extent needs: one bar takes room
  // that may make the other one needed too.
  RECT client{};
  GetClientRect(window_, &client);
  const int bar_size[2] = {GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CXVSCROLL)};
  int full[2] = {client.right + (bars_[1].shown ? bar_size[1] : 0), client.bottom + (bars_[0].shown ? bar_size[0] : 0)};
  bool needed[2] = {extent[0] > full[0], extent[1] > full[1]};
  if (needed[0] && !needed[1]) needed[1] = extent[1] > full[1] - bar_size[0];
  if (needed[1] && !needed[0]) needed[0] = extent[0] > full[0] - bar_size[1];
  const int page[2] = {full[0] - (needed[1] ? bar_size[1] : 0), full[1] - (needed[0] ? bar_size[0] : 0)};

  for (int index = 0; index < 2; ++index) {
    bar_state& state = bars_[index];
    state.page = std::max(page[index], 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = needed[index] ? state.extent - 1 : 0;
    info.nPage = needed[index] ? static_cast<UINT>(state.page) : 0;
    info.nPos = state.position;
    set_scroll_info(window_, bar_kind(index), info);
    if (state.shown != needed[index]) ShowScrollBar(window_, bar_kind(index), needed[index]);
    state.shown = needed[index];
  }
  updating_bars_ = false;
  // A larger client area or a smaller content may leave the bars beyond their ends.
  for (int index = 0; index < 2; ++index) move_bar(index, backend::scroll_action::move, bars_[index].position);
}

void FormWindow::move_bar(int index, backend::scroll_action action, int position) {
  bar_state& state = bars_[index];
  const int limit = state.shown ? std::max(state.extent - state.page, 0) : 0;
  position = std::clamp(position, 0, limit);
  const bool moved = position != state.position;
  state.position = position;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = position;
  set_scroll_info(window_, bar_kind(index), info);
  if (moved) client_.scroll_requested(bar_of(index), action, position, backend::clock::now());
}

void FormWindow::scroll_content(backend::scroll_bar which, std::int32_t position) {
  const int index = FormWindow::index(which);
  const int delta = content_position_[index] - position;
  content_position_[index] = position;
  if (delta == 0) return;
  // The images are child windows: moving the contents moves them along.
  ScrollWindowEx(window_, index == 0 ? delta : 0, index == 1 ? delta : 0, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  UpdateWindow(window_);
}

void FormWindow::start_frames() { SetTimer(window_, frame_timer, frame_milliseconds, nullptr); }

void FormWindow::stop_frames() { KillTimer(window_, frame_timer); }

void FormWindow::on_scroll(int index, WPARAM request) {
  bar_state& state = bars_[index];
  int step = 0;
  switch (LOWORD(request)) {
    case SB_LINEUP: step = -line_step; break;
    case SB_LINEDOWN: step = line_step; break;
    case SB_PAGEUP: step = -state.page; break;
    case SB_PAGEDOWN: step = state.page; break;
    case SB_TOP: step = -state.extent; break;
    case SB_BOTTOM: step = state.extent; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // A drag moves at once and takes over from a glide; without Tracking only its end does.
      if (LOWORD(request) == SB_THUMBTRACK && !state.tracking) return;
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window_, bar_kind(index), &info);
      move_bar(index, backend::scroll_action::move, info.nTrackPos);
      return;
    }
    default: return;
  }
  // The bar shows where a step goes at once, so a step during a glide adds to where the
  // glide was going.
  move_bar(index, backend::scroll_action::step, state.position + step);
}

LRESULT FormWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE: close(); return 0;
    case WM_SIZE: update_scroll_bars(); return 0;
    case WM_HSCROLL: on_scroll(0, wparam); return 0;
    case WM_VSCROLL: on_scroll(1, wparam); return 0;
    case WM_TIMER:
      if (wparam == frame_timer) client_.frame(backend::clock::now());
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      // Three lines a notch, as the desktop scrolls; horizontally with the tilt wheel or Shift.
      // A precision touchpad sends fractions of a notch: what falls short of a whole pixel is
      // kept for the next message.
      const bool sideways = message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wparam) & MK_SHIFT);
      const int index = sideways ? 0 : 1;
      const int sign = message == WM_MOUSEHWHEEL ? 1 : -1;
      bar_state& state = bars_[index];
      state.wheel_rest += sign * GET_WHEEL_DELTA_WPARAM(wparam) * 3 * line_step;
      const int pixels = state.wheel_rest / WHEEL_DELTA;
      state.wheel_rest %= WHEEL_DELTA;
      move_bar(index, backend::scroll_action::move, state.position + pixels);
      return 0;
    }
    // The background is one solid fill of what needs painting (the images paint themselves).
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC target = BeginPaint(window_, &paint);
      if (brush_) FillRect(target, &paint.rcPaint, brush_);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_DPICHANGED:
      // Every size here is in screen pixels: a new scale changes nothing (the frame aside).
      return 0;
    default: return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace platform::win32
