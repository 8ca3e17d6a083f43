// A window's own dpi and the system's metrics at it (see window_dpi.h).

#include "platform/win32/window_dpi.h"

namespace platform::win32 {

namespace {

using dpi_for_window_function = UINT(WINAPI*)(HWND);
using metrics_for_dpi_function = int(WINAPI*)(int, UINT);
using window_context_function = HANDLE(WINAPI*)(HWND);
using contexts_equal_function = BOOL(WINAPI*)(HANDLE, HANDLE);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
const HANDLE per_monitor_v2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

// Whether Windows draws `window`'s frame and scroll bars for its own screen's dpi: only with
// per-monitor awareness version 2. Before it (Windows 8.1, the first Windows 10) they keep
// the system's metrics on every screen.
bool scales_frame(HWND window) {
  static const auto window_context = user32_function<window_context_function>("GetWindowDpiAwarenessContext");
  static const auto contexts_equal = user32_function<contexts_equal_function>("AreDpiAwarenessContextsEqual");
  return window_context && contexts_equal && contexts_equal(window_context(window), per_monitor_v2);
}

}  // namespace

int system_dpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int dpi_of(HWND window) {
  static const auto dpi_for_window = user32_function<dpi_for_window_function>("GetDpiForWindow");
  const UINT dpi = dpi_for_window && window ? dpi_for_window(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : system_dpi();
}

int system_metric_for(HWND window, int index) {
  static const auto metrics_for_dpi = user32_function<metrics_for_dpi_function>("GetSystemMetricsForDpi");
  if (!metrics_for_dpi || !window || !scales_frame(window)) return GetSystemMetrics(index);
  return metrics_for_dpi(index, static_cast<UINT>(dpi_of(window)));
}

}  // namespace platform::win32
