// A small Windows program that the window test runs beside panelview.exe, under the same Wine,
// to see the windows as Windows sees them: a form's outer rectangle, client area, scroll bars,
// where its content stands and how large it is drawn, its taskbar button and work area, a
// message box's text, icon, buttons and owner, the system's highlight colour, which gestures
// the image's window lets the system make; and to move, scroll, zoom, touch, move to another
// dpi or close a form. (Icon handles cannot be read across processes under Wine: the test
// reads the X window's icon instead.)
//
//   window_probe form CAPTION            facts of the top-level window CAPTION, one per line
//   window_probe box TITLE               facts of the message box TITLE
//   window_probe move CAPTION L T W H    gives the window that outer rectangle
//   window_probe wheel CAPTION vertical|horizontal DELTA COUNT [KEYS [X Y]]
//                                        posts COUNT messages of the mouse wheel (WM_MOUSEWHEEL)
//                                        or the tilt wheel (WM_MOUSEHWHEEL) turned by DELTA
//                                        (a notch is 120; a precision touchpad sends less),
//                                        with KEYS held (none, ctrl, shift or ctrl+shift; none
//                                        unless given) and the pointer at the client area's
//                                        pixel (X, Y) (over the window's middle unless given)
//   window_probe dpi CAPTION DPI L T W H sends WM_DPICHANGED for DPI with the suggested outer
//                                        rectangle L,T W x H, written into the program's own
//                                        memory (Wine carries no pointer of it across processes)
//   window_probe close CAPTION           asks the window to close, as its close button does
//   window_probe foreground CAPTION      the caption of the window in front, which has the
//                                        keyboard (exits 3 when that is not CAPTION)
//   window_probe touch CAPTION down|up|cancel POINTER X Y
//                                        posts the image's window what a finger does at the
//                                        client area's pixel (X, Y), as a touch screen's pointer
//                                        POINTER: it touches (WM_POINTERDOWN), is lifted
//                                        (WM_POINTERUP), or the system ends it (WM_POINTERUP
//                                        marked cancelled); the place goes on the screen
//   window_probe gesture CAPTION X Y     what the image's window answers when a touch lands on
//                                        the client area's pixel (X, Y) and the system asks it
//                                        which gestures to make (WM_TABLET_QUERYSYSTEMGESTURESTATUS)
//   window_probe highlight CAPTION       the system's highlight colour, as r,g,b
// Exits 1 when there is no such window.

#include <windows.h>

#include <tpcshrd.h>  // after windows.h, whose types it uses

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/windows/probe_text.h"

namespace {

using probe::utf8;
using probe::wide;

std::wstring text_of(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, static_cast<int>(std::size(text)));
  return text;
}

std::wstring class_of(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return name;
}

// The top-level window titled `title` (of any process), preferring a visible one.
HWND find_top_level(const std::wstring& title, const wchar_t* window_class = nullptr) {
  HWND found = nullptr;
  for (HWND window = FindWindowExW(nullptr, nullptr, window_class, title.c_str()); window;
       window = FindWindowExW(nullptr, window, window_class, title.c_str())) {
    if (!found || IsWindowVisible(window)) found = window;
  }
  return found;
}

int print_form(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const LONG extended = GetWindowLongW(window, GWL_EXSTYLE);
  std::printf("outer=%ld,%ld,%ld,%ld\n", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
  std::printf("client_origin=%ld,%ld\n", origin.x, origin.y);
  std::printf("client=%ld,%ld\n", client.right, client.bottom);
  std::printf("visible=%d\n", IsWindowVisible(window) ? 1 : 0);
  // A taskbar button of its own: unowned, and not a tool window.
  const bool own_button = GetWindow(window, GW_OWNER) == nullptr && !(extended & WS_EX_TOOLWINDOW);
  std::printf("taskbar_button=%d\n", own_button ? 1 : 0);
  std::printf("scroll_bars=%d,%d\n", (style & WS_HSCROLL) ? 1 : 0, (style & WS_VSCROLL) ? 1 : 0);
  std::printf("scroll_bar_size=%d\n", GetSystemMetrics(SM_CXVSCROLL));
  // Where the scrolled content stands: the image's child window, in client coordinates (the
  // negative of the scroll position), which another process can read where the bars' own
  // positions are not shared.
  if (const HWND image = FindWindowExW(window, nullptr, L"PlatformImage", nullptr)) {
    RECT bounds{};
    GetWindowRect(image, &bounds);
    POINT corner{bounds.left, bounds.top};
    ScreenToClient(window, &corner);
    std::printf("content_origin=%ld,%ld\n", corner.x, corner.y);
    // Its size: the picture's at the natural size, the zoomed picture's otherwise.
    std::printf("content_size=%ld,%ld\n", bounds.right - bounds.left, bounds.bottom - bounds.top);
  }
  // The work area of the monitor that holds the window: its screen less the taskbar.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  std::printf("work_area=%ld,%ld,%ld,%ld\n", work.left, work.top, work.right - work.left, work.bottom - work.top);
  // The screen's scale as the desktop is set (this probe asks for the real one).
  const HDC screen = GetDC(nullptr);
  std::printf("screen_dpi=%d\n", GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  return 0;
}

BOOL CALLBACK collect_child(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

int print_box(HWND box) {
  std::vector<HWND> children;
  EnumChildWindows(box, collect_child, reinterpret_cast<LPARAM>(&children));
  std::string buttons;
  bool icon = false;
  for (HWND child : children) {
    const std::wstring kind = class_of(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(kind.c_str(), L"Button") == 0) {
      if (!buttons.empty()) buttons += ',';
      buttons += utf8(text_of(child));
    } else if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
      // Which icon it shows cannot be read from another process under Wine (its handle is
      // the box's process's own), only that it shows one.
      icon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
    } else if (_wcsicmp(kind.c_str(), L"Static") == 0 && !text_of(child).empty()) {
      std::printf("text=%s\n", utf8(text_of(child)).c_str());
    }
  }
  std::printf("buttons=%s\n", buttons.c_str());
  std::printf("icon=%d\n", icon ? 1 : 0);
  std::printf("owner=%s\n", GetWindow(box, GW_OWNER) ? "some" : "none");
  return 0;
}

// The keys a wheel message says were held (the low word of its wParam), from "none", "ctrl",
// "shift" or "ctrl+shift"; bad_keys for anything else.
constexpr WORD bad_keys = 0xFFFF;
WORD held_keys(const char* keys) {
  if (std::strcmp(keys, "none") == 0) return 0;
  if (std::strcmp(keys, "ctrl") == 0) return MK_CONTROL;
  if (std::strcmp(keys, "shift") == 0) return MK_SHIFT;
  if (std::strcmp(keys, "ctrl+shift") == 0) return MK_CONTROL | MK_SHIFT;
  std::fprintf(stderr, "window_probe: KEYS is none, ctrl, shift or ctrl+shift, not %s\n", keys);
  return bad_keys;
}

// Sends `window` WM_DPICHANGED for `dpi` with `suggested`, which the message's receiver reads
// through its lParam: the rectangle goes into memory of the window's process.
int send_dpi_change(HWND window, int dpi, const RECT& suggested) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
  if (!process) return 1;
  void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  int status = 1;
  if (remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    status = 0;
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return status;
}

// The image's child window in `form`.
HWND image_of(HWND form) { return FindWindowExW(form, nullptr, L"PlatformImage", nullptr); }

// The screen's point of the client area's pixel (X, Y) of `form`, as a pointer message's lParam.
LPARAM screen_point(HWND form, const char* x, const char* y) {
  POINT at{std::atoi(x), std::atoi(y)};
  ClientToScreen(form, &at);
  return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

int post_touch(HWND form, const std::string& what, int pointer, LPARAM at) {
  // The flags that Windows sets for a finger: in range and in contact while it is down, and
  // cancelled on a lift that the system made.
  WORD flags = POINTER_MESSAGE_FLAG_INRANGE | POINTER_MESSAGE_FLAG_INCONTACT | POINTER_MESSAGE_FLAG_FIRSTBUTTON;
  UINT message = WM_POINTERDOWN;
  if (what == "down") {
    flags |= POINTER_MESSAGE_FLAG_NEW;
  } else if (what == "up" || what == "cancel") {
    message = WM_POINTERUP;
    flags = what == "cancel" ? POINTER_MESSAGE_FLAG_CANCELED : 0;
  } else {
    std::fprintf(stderr, "window_probe: a touch goes down, up or cancel, not %s\n", what.c_str());
    return 2;
  }
  return PostMessageW(image_of(form), message, MAKEWPARAM(static_cast<WORD>(pointer), flags), at) ? 0 : 1;
}

int print_gestures(HWND form, LPARAM at) {
  const auto status = static_cast<DWORD>(SendMessageW(image_of(form), WM_TABLET_QUERYSYSTEMGESTURESTATUS, 0, at));
  const auto off = [status](DWORD flag) { return (status & flag) ? "off" : "on"; };
  std::printf("press_and_hold=%s\n", off(TABLET_DISABLE_PRESSANDHOLD));
  std::printf("flicks=%s\n", off(TABLET_DISABLE_FLICKS));
  std::printf("pen_tap_feedback=%s\n", off(TABLET_DISABLE_PENTAPFEEDBACK));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetProcessDPIAware();
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: window_probe form|box|move|wheel|dpi|close|foreground|touch|gesture|highlight TITLE "
                 "[ARGUMENTS]\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::wstring title = wide(argv[2]);
  const HWND window = find_top_level(title, command == "box" ? L"#32770" : nullptr);
  if (!window) {
    std::printf("no window titled %s\n", argv[2]);
    return 1;
  }
  if (command == "form") return print_form(window);
  if (command == "box") return print_box(window);
  if (command == "move" && argc == 7) {
    const int left = std::atoi(argv[3]), top = std::atoi(argv[4]), width = std::atoi(argv[5]),
              height = std::atoi(argv[6]);
    return SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 1;
  }
  if (command == "wheel" && (argc == 6 || argc == 7 || argc == 9)) {
    const UINT message = std::strcmp(argv[3], "horizontal") == 0 ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    const int delta = std::atoi(argv[4]), count = std::atoi(argv[5]);
    const WORD keys = argc > 6 ? held_keys(argv[6]) : 0;
    if (keys == bad_keys) return 2;
    // The pointer where the wheel was turned, in screen coordinates as the message carries it:
    // over the window's middle, or at the client area's pixel asked for.
    POINT pointer{};
    if (argc == 9) {
      pointer = {std::atoi(argv[7]), std::atoi(argv[8])};
      ClientToScreen(window, &pointer);
    } else {
      RECT outer{};
      GetWindowRect(window, &outer);
      pointer = {(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2};
    }
    const LPARAM at = MAKELPARAM(static_cast<WORD>(pointer.x), static_cast<WORD>(pointer.y));
    for (int message_number = 0; message_number < count; ++message_number)
      if (!PostMessageW(window, message, MAKEWPARAM(keys, static_cast<WORD>(delta)), at)) return 1;
    return 0;
  }
  if (command == "dpi" && argc == 8) {
    const int left = std::atoi(argv[4]), top = std::atoi(argv[5]);
    return send_dpi_change(window, std::atoi(argv[3]),
                           {left, top, left + std::atoi(argv[6]), top + std::atoi(argv[7])});
  }
  if (command == "close") return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == "touch" && argc == 7)
    return post_touch(window, argv[3], std::atoi(argv[4]), screen_point(window, argv[5], argv[6]));
  if (command == "gesture" && argc == 5) return print_gestures(window, screen_point(window, argv[3], argv[4]));
  if (command == "highlight") {
    const COLORREF colour = GetSysColor(COLOR_HIGHLIGHT);
    std::printf("highlight=%d,%d,%d\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return 0;
  }
  if (command == "foreground") {
    const HWND front = GetForegroundWindow();
    std::printf("foreground=%s\n", front ? utf8(text_of(front)).c_str() : "");
    return front == window ? 0 : 3;
  }
  std::fprintf(stderr, "window_probe: unknown command %s\n", argv[1]);
  return 2;
}
