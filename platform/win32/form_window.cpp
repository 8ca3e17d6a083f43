// The window behind a TForm (see form_window.h).

#include "platform/win32/form_window.h"

#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/os/utf16.h"
#include "platform/win32/image_view.h"
#include "platform/win32/win32_application.h"
#include "platform/win32/win32_convert.h"

namespace platform::win32 {

namespace {

constexpr wchar_t class_name[] = L"PlatformForm";
constexpr UINT_PTR glide_timer = 1;
// A glide takes this long, in steps of about ten milliseconds.
constexpr double glide_seconds = 0.13;
// A click on an arrow moves this many pixels; one in the trough moves by the client size.
constexpr int line_step = 20;

LONGLONG now_ticks() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double ticks_per_second() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(frequency.QuadPart);
}

int bar_kind(int index) { return index == 0 ? SB_HORZ : SB_VERT; }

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

FormWindow::FormWindow() {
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
  if (font_) DeleteObject(font_);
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

std::int32_t FormWindow::client_width() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client.right;
}

std::int32_t FormWindow::client_height() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client.bottom;
}

void FormWindow::set_color(TColor color) {
  colour_ = to_colorref(color);
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(colour_);
  InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::set_font(const TFont& font) {
  // The form draws no text itself; the font is kept for its child windows, as the desktop's.
  if (font_) DeleteObject(font_);
  font_ = CreateFontW(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic, font.Underline,
                      font.StrikeOut, static_cast<DWORD>(font.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, os::utf16_from_utf8(font.Name).c_str());
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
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
  auto image = std::make_unique<ImageView>(client, *this, name);
  images_.push_back(image.get());
  images_changed();
  return image;
}

void FormWindow::forget(ImageView& image) {
  images_.erase(std::remove(images_.begin(), images_.end(), &image), images_.end());
  images_changed();
}

void FormWindow::images_changed() { update_scroll_bars(); }

void FormWindow::update_scroll_bars() {
  if (updating_bars_ || !window_) return;
  updating_bars_ = true;
  int extent[2] = {0, 0};
  for (const ImageView* image : images_) {
    extent[0] = std::max(extent[0], image->left() + image->width());
    extent[1] = std::max(extent[1], image->top() + image->height());
  }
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
    state.extent = extent[index];
    state.page = std::max(page[index], 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = needed[index] ? state.extent - 1 : 0;
    info.nPage = needed[index] ? static_cast<UINT>(state.page) : 0;
    info.nPos = state.position;
    SetScrollInfo(window_, bar_kind(index), &info, TRUE);
    if (state.shown != needed[index]) ShowScrollBar(window_, bar_kind(index), needed[index]);
    state.shown = needed[index];
  }
  updating_bars_ = false;
  // A larger client area may leave the contents scrolled too far.
  for (int index = 0; index < 2; ++index) scroll_to(index, bars_[index].position);
}

void FormWindow::scroll_to(int index, int position) {
  bar_state& state = bars_[index];
  const int limit = state.shown ? std::max(state.extent - state.page, 0) : 0;
  position = std::clamp(position, 0, limit);
  const int delta = state.position - position;
  state.position = position;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window_, bar_kind(index), &info, TRUE);
  if (delta == 0) return;
  // The images are child windows: moving the contents moves them along.
  ScrollWindowEx(window_, index == 0 ? delta : 0, index == 1 ? delta : 0, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  UpdateWindow(window_);
}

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
      state.gliding = false;
      scroll_to(index, info.nTrackPos);
      return;
    }
    default: return;
  }
  if (!state.smooth) {
    scroll_to(index, state.position + step);
    return;
  }
  // A step during a glide adds to where the glide was going.
  const int limit = std::max(state.extent - state.page, 0);
  state.glide_to = std::clamp((state.gliding ? state.glide_to : state.position) + step, 0, limit);
  state.glide_from = state.position;
  state.glide_start = now_ticks();
  state.gliding = state.glide_to != state.position;
  if (state.gliding) SetTimer(window_, glide_timer, 10, nullptr);
}

void FormWindow::glide_step() {
  static const double frequency = ticks_per_second();
  bool any = false;
  for (int index = 0; index < 2; ++index) {
    bar_state& state = bars_[index];
    if (!state.gliding) continue;
    const double t = static_cast<double>(now_ticks() - state.glide_start) / frequency / glide_seconds;
    if (t >= 1) {
      state.gliding = false;
      scroll_to(index, state.glide_to);
      continue;
    }
    // Fast at first, slowing down at the end.
    const double eased = 1 - (1 - t) * (1 - t);
    scroll_to(index, state.glide_from + static_cast<int>((state.glide_to - state.glide_from) * eased));
    any = true;
  }
  if (!any) KillTimer(window_, glide_timer);
}

LRESULT FormWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE: close(); return 0;
    case WM_SIZE: update_scroll_bars(); return 0;
    case WM_HSCROLL: on_scroll(0, wparam); return 0;
    case WM_VSCROLL: on_scroll(1, wparam); return 0;
    case WM_TIMER:
      if (wparam == glide_timer) glide_step();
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
      state.gliding = false;
      scroll_to(index, state.position + pixels);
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
