// A window's own dpi and the system's metrics at it (see window_dpi.h).

#include "platform/win32/window_dpi.h"

namespace platform::win32 {

namespace {

using dpi_for_window_function = UINT(WINAPI*)(HWND);
using metrics_for_dpi_function = int(WINAPI*)(int, UINT);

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
  if (!metrics_for_dpi) return GetSystemMetrics(index);
  return metrics_for_dpi(index, static_cast<UINT>(dpi_of(window)));
}

}  // namespace platform::win32
