// The window system on the Win32 API (see win32_application.h).

#include "platform/win32/win32_application.h"

#include <algorithm>

#include "platform/os/utf16.h"
#include "platform/win32/accessible_image.h"
#include "platform/win32/form_window.h"
#include "platform/win32/image_view.h"
#include "platform/win32/window_dpi.h"

namespace platform {

backend::Application& backend::application() { return win32::win32_application(); }

namespace win32 {

namespace {

// The icon resource that the build compiles into the program (platform/win32/resources).
constexpr WORD main_icon_resource = 1;

// Per-monitor awareness (version 2) where Windows has it, else the older system-wide one. The
// program's manifest asks for the same, and a system that reads it has set it before the
// program starts; this is for the systems that do not.
void paint_for_real_pixels() {
  if (IsProcessDPIAware()) return;
  using set_context_function = BOOL(WINAPI*)(HANDLE);
  const auto set_context = user32_function<set_context_function>("SetProcessDpiAwarenessContext");
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (set_context && set_context(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
  SetProcessDPIAware();
}

HICON load_resource_icon(int size) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(main_icon_resource), IMAGE_ICON, size, size, 0));
}

}  // namespace

Win32Application& win32_application() {
  static Win32Application instance;
  return instance;
}

void Win32Application::start() {
  if (started_) return;
  paint_for_real_pixels();
  FormWindow::register_class();
  ImageView::register_class();
  started_ = true;
}

std::unique_ptr<backend::FormWindow> Win32Application::create_window(backend::WindowClient& client) {
  auto window = std::make_unique<FormWindow>(client);
  apply_icons(*window);
  return window;
}

void Win32Application::run(backend::FormWindow& main) {
  auto& window = static_cast<FormWindow&>(main);
  main_ = &window;
  window.show();
  // Started from the Start menu or Explorer, a console program first gets a console window,
  // which takes the front; the main form, shown after it, is brought before it and made the
  // active window. Windows lets a program do so that the program in front has just started.
  SetForegroundWindow(window.handle());
  MSG message;
  while (window.visible() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  main_ = nullptr;
}

void Win32Application::main_closed(const FormWindow& window) {
  if (&window == main_) PostQuitMessage(0);
}

void Win32Application::stop() {
  destroy_icons();
  end_accessibility();
  started_ = false;
}

void Win32Application::destroy_icons() {
  if (large_icon_) DestroyIcon(large_icon_);
  if (small_icon_) DestroyIcon(small_icon_);
  large_icon_ = small_icon_ = nullptr;
}

void Win32Application::show_error_box(const std::string& title, const std::string& text) {
  // Owned by no window; brought to the front, since no window of the program may be shown yet.
  MessageBoxW(nullptr, os::utf16_from_utf8(text).c_str(), os::utf16_from_utf8(title).c_str(),
              MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

void Win32Application::set_icon(const icon_picture&) {
  destroy_icons();
  // The build compiles the same drawing into the program as its icon resource, with an image
  // for each size; Windows picks the one for each of these.
  large_icon_ = load_resource_icon(GetSystemMetrics(SM_CXICON));
  small_icon_ = load_resource_icon(GetSystemMetrics(SM_CXSMICON));
  for (FormWindow* window : windows_) apply_icons(*window);
}

int Win32Application::screen_dpi() const {
  // The system's scale, which this process sees unstretched since start(). A window that
  // lies on a screen of another scale is told so by WM_DPICHANGED.
  return system_dpi();
}

rect Win32Application::work_area(const rect& outer) const {
  const RECT wanted{outer.left, outer.top, outer.right, outer.bottom};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) return {};
  return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

void Win32Application::apply_icons(FormWindow& window) const {
  if (large_icon_) window.set_icons(large_icon_, small_icon_);
}

void Win32Application::add_window(FormWindow& window) { windows_.push_back(&window); }

void Win32Application::remove_window(FormWindow& window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), &window), windows_.end());
  if (&window == main_) main_ = nullptr;
}

}  // namespace win32
}  // namespace platform
