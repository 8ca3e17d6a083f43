// The window behind a TForm (see form_window.h).

#include "platform/win32/form_window.h"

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
static_assert(WHEEL_DELTA == wheel_notch);

int bar_kind(int index) { return index == 0 ? SB_HORZ : SB_VERT; }
backend::scroll_bar bar_of(int index) {
  return index == 0 ? backend::scroll_bar::horizontal : backend::scroll_bar::vertical;
}

// The user's setting for the wheel, or the tilt wheel: lines (or characters) a notch, or a
// page a notch; three lines where the system cannot say.
wheel_setting wheel_setting_of(wheel_kind wheel) {
  UINT lines = 3;
  if (!SystemParametersInfoW(wheel == wheel_kind::vertical ? SPI_GETWHEELSCROLLLINES : SPI_GETWHEELSCROLLCHARS, 0,
                             &lines, 0))
    lines = 3;
  if (lines == WHEEL_PAGESCROLL) return {0, true};
  return {static_cast<std::int32_t>(std::min<UINT>(lines, std::numeric_limits<std::int32_t>::max())), false};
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
  bars_.set_content({width, height});
  update_scroll_bars();
}

void FormWindow::update_scroll_bars() {
  if (updating_bars_ || !window_) return;
  updating_bars_ = true;
  RECT client{};
  GetClientRect(window_, &client);
  bars_.set_thickness({system_metric_for(window_, SM_CYHSCROLL), system_metric_for(window_, SM_CXVSCROLL)});
  bars_.set_client_inside_bars({client.right, client.bottom});
  bars_.lay_out();
  for (int index = 0; index < 2; ++index) {
    const backend::scroll_bar which = bar_of(index);
    const bool needed = bars_.shown(which);
    // Windows's range runs to the last pixel of the content; its largest position is then
    // the content beyond the page.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = needed ? bars_.extent(which) - 1 : 0;
    info.nPage = needed ? static_cast<UINT>(bars_.page(which)) : 0;
    info.nPos = bars_.position(which);
    set_scroll_info(window_, bar_kind(index), info);
    if (shown_[index] != needed) ShowScrollBar(window_, bar_kind(index), needed);
    shown_[index] = needed;
  }
  updating_bars_ = false;
  // A larger client area or a smaller content may leave the bars beyond their ends.
  for (int index = 0; index < 2; ++index) move_bar(index, backend::scroll_action::move, bars_.position(bar_of(index)));
}

void FormWindow::move_bar(int index, backend::scroll_action action, std::int64_t position) {
  const bool moved = bars_.move_to(bar_of(index), position);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = bars_.position(bar_of(index));
  set_scroll_info(window_, bar_kind(index), info);
  if (moved) client_.scroll_requested(bar_of(index), action, info.nPos, backend::clock::now());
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

void FormWindow::start_frames() {
  SetTimer(window_, frame_timer, static_cast<UINT>(scroll_glide::frame_interval.count()), nullptr);
}

void FormWindow::stop_frames() { KillTimer(window_, frame_timer); }

void FormWindow::on_scroll(int index, WPARAM request) {
  scroll_step step{};
  switch (LOWORD(request)) {
    case SB_LINEUP: step = scroll_step::line_back; break;
    case SB_LINEDOWN: step = scroll_step::line_forward; break;
    case SB_PAGEUP: step = scroll_step::page_back; break;
    case SB_PAGEDOWN: step = scroll_step::page_forward; break;
    case SB_TOP: step = scroll_step::to_start; break;
    case SB_BOTTOM: step = scroll_step::to_end; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // A drag moves at once and takes over from a glide; without Tracking only its end does.
      if (LOWORD(request) == SB_THUMBTRACK && !tracking_[index]) return;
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
  move_bar(index, backend::scroll_action::step, bars_.step_target(bar_of(index), step));
}

void FormWindow::on_wheel(UINT message, WPARAM wparam) {
  // A precision touchpad sends fractions of a notch; the core keeps what falls short of a
  // whole pixel for the next message.
  const wheel_kind wheel = message == WM_MOUSEHWHEEL ? wheel_kind::tilt : wheel_kind::vertical;
  const wheel_turn turn{wheel, GET_WHEEL_DELTA_WPARAM(wparam), to_shift_state(GET_KEYSTATE_WPARAM(wparam), false),
                        wheel_setting_of(wheel)};
  if (const auto moved = bars_.wheel_target(turn, wheel_platform::windows))
    move_bar(index(moved->bar), backend::scroll_action::move, moved->position);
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
    case WM_MOUSEHWHEEL: on_wheel(message, wparam); return 0;
    // The background is one solid fill of what needs painting (the images paint themselves).
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC target = BeginPaint(window_, &paint);
      if (brush_) FillRect(target, &paint.rcPaint, brush_);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_DPICHANGED: {
      // On a screen of another scale Windows has scaled the window's size already (so a size
      // the user chose stays theirs) and asks for this rectangle whole; the core then follows
      // the new dpi. The picture keeps one of its pixels per screen pixel.
      if (const auto* suggested = reinterpret_cast<const RECT*>(lparam))
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      client_.dpi_changed(HIWORD(wparam));
      return 0;
    }
    default: return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace platform::win32
