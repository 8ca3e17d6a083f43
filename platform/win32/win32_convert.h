#pragma once
// Every conversion between our platform's types and the Win32 API's: colours, the shift state
// of a mouse message or of the keyboard, the keys the core knows, and a bitmap's pixels as a
// device-independent bitmap; text goes through platform/os/utf16.h, which the files seam
// shares. Nothing else in the backend translates between the two.

#include <windows.h>

#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/shift_state.h"
#include "platform/forms/backend.h"
#include "platform/graphics/bitmap.h"

namespace platform::win32 {

// A colour as a COLORREF (0x00BBGGRR, the same layout as ours); a system colour takes the
// desktop's value.
inline COLORREF to_colorref(TColor color) {
  if (is_system_color(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0x00FFFFFF);
}

// The keys and buttons that a mouse message's wParam reports, Alt from the keyboard (the
// message does not carry it), and ssDouble for the second press of a double click.
inline TShiftState to_shift_state(WPARAM keys, bool double_click) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift.include(ssShift);
  if (GetKeyState(VK_MENU) < 0) shift.include(ssAlt);
  if (keys & MK_CONTROL) shift.include(ssCtrl);
  if (keys & MK_LBUTTON) shift.include(ssLeft);
  if (keys & MK_RBUTTON) shift.include(ssRight);
  if (keys & MK_MBUTTON) shift.include(ssMiddle);
  if (double_click) shift.include(ssDouble);
  return shift;
}

// The keys held now, as a key message finds them: Shift, Ctrl and Alt.
inline TShiftState held_keys() {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.include(ssAlt);
  return shift;
}

// A COLORREF (0x00BBGGRR) as the core's 0xFFRRGGBB.
inline std::uint32_t to_rgb32(COLORREF color) {
  return 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
         GetBValue(color);
}

// The key of a key message's virtual-key code, as the core knows it: the keypad's plus, minus
// and 0 count as the main keyboard's, and its Enter (VK_RETURN too) as the main Enter.
inline backend::key to_key(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_LEFT: return backend::key::left;
    case VK_RIGHT: return backend::key::right;
    case VK_UP: return backend::key::up;
    case VK_DOWN: return backend::key::down;
    case VK_PRIOR: return backend::key::page_up;
    case VK_NEXT: return backend::key::page_down;
    case VK_HOME: return backend::key::home;
    case VK_END: return backend::key::end;
    case VK_ADD: return backend::key::plus;
    case VK_OEM_PLUS: return backend::key::equals;  // the =/+ key, whatever the layout prints on it
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return backend::key::minus;
    case '0':
    case VK_NUMPAD0: return backend::key::zero;
    case VK_TAB: return backend::key::tab;  // Shift+Tab is Tab with Shift held
    case VK_SPACE: return backend::key::space;
    case VK_RETURN: return backend::key::enter;
    default: return backend::key::other;
  }
}

// A WM_KEYDOWN as the core takes it, with the keys held now. Bit 30 of its lParam says the key
// was down already: the keyboard repeats it while it is held. (A WM_KEYUP always has it set.)
inline backend::key_event key_down_event(WPARAM virtual_key, LPARAM flags) {
  return {to_key(virtual_key), held_keys(), (static_cast<DWORD>(flags) & (DWORD{1} << 30)) != 0};
}
// A WM_KEYUP as the core takes it, with the keys held at its moment.
inline backend::key_event key_up_event(WPARAM virtual_key) { return {to_key(virtual_key), held_keys(), false}; }

// The header of a device-independent bitmap over the rows of a TBitmap of 24 bits per pixel
// (the only format the core hands a backend): they are top-down and padded to four bytes, as
// a DIB's are, so the pixels need no copy.
BITMAPINFOHEADER describe_bitmap(const TBitmap& bitmap);
// The header of a band of `rows` rows of `width` pixels of 0xFFRRGGBB, top-down: the rows that
// the core renders (backend::ImageClient::render).
BITMAPINFOHEADER describe_rgb32_band(std::int32_t width, std::int32_t rows);

}  // namespace platform::win32
