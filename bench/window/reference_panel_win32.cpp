// The yardstick for the Windows program's start: a bare Win32 program that does the same
// visible work in the plainest way. It loads "HC-2.bmp" from the current folder with
// LoadImage, fills the same grey button marks on it and shows it in a window with scroll bars
// at the panel window's place and size, painting it with one BitBlt.

#include <windows.h>

#include "panelview/panel_geometry.h"

namespace {

HDC picture_dc = nullptr;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      const RECT& area = paint.rcPaint;
      BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, picture_dc, area.left, area.top,
             SRCCOPY);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, w_param, l_param);
  }
}

}  // namespace

int main() {
  // A bitmap in the screen's own format, so that the marks are the exact grey (in the file's
  // 256 colours they would be the nearest one of its palette).
  const auto picture = static_cast<HBITMAP>(LoadImageW(nullptr, L"HC-2.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!picture) return 1;
  BITMAP size{};
  GetObjectW(picture, sizeof size, &size);
  picture_dc = CreateCompatibleDC(nullptr);
  SelectObject(picture_dc, picture);
  const HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  for (std::int32_t i = 0; i < panel_geometry::control_count(); ++i) {
    if (i >= 58 && i <= 63) continue;
    const platform::rect b = panel_geometry::get_control(i).button;
    const RECT mark{b.left, b.top, b.right, b.bottom};
    FillRect(picture_dc, &mark, grey);
  }

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"reference_panel";
  RegisterClassExW(&window_class);
  const HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Yamaha Electone HC-2",
                                      WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 192, 158, 728, 525, nullptr,
                                      nullptr, window_class.hInstance, nullptr);
  // Scroll bars over the whole picture, as the panel window has them.
  RECT client{};
  GetClientRect(window, &client);
  SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_PAGE, 0, size.bmWidth - 1, static_cast<UINT>(client.right), 0, 0};
  SetScrollInfo(window, SB_HORZ, &bar, FALSE);
  bar.nMax = size.bmHeight - 1;
  bar.nPage = static_cast<UINT>(client.bottom);
  SetScrollInfo(window, SB_VERT, &bar, FALSE);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
