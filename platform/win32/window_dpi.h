#pragma once
// A window's own dpi and the system's metrics at it. Windows 10 (from version 1607) tells them
// per window (GetDpiForWindow, GetSystemMetricsForDpi), so that a window on a screen of
// another scale than the main one gets scroll bars of the thickness Windows draws there; the
// older systems the program also runs on (the manifest names Vista) lack both, and there every
// window has the system's dpi and metrics. Such calls are looked up in user32 by name.

#include <windows.h>

namespace platform::win32 {

// The function `name` of user32.dll, of type `Function`, or null where Windows lacks it.
template <typename Function>
Function user32_function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

// The system's pixels per inch (96 at 100 %), as this process sees it unstretched.
int system_dpi();
// The pixels per inch of `window`'s screen; the system's where Windows cannot tell.
int dpi_of(HWND window);
// GetSystemMetrics(index) as Windows draws it for `window`: at the window's own dpi where
// Windows scales its frame to it (per-monitor awareness version 2), else the system's.
int system_metric_for(HWND window, int index);

}  // namespace platform::win32
