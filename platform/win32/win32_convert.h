#pragma once
// Every conversion between our platform's types and the Win32 API's: colours, the shift state
// of a mouse message and a bitmap's pixels as a device-independent bitmap; text goes through
// platform/os/utf16.h, which the files seam shares. Nothing else in the backend translates
// between the two.

#include <windows.h>

#include "platform/core/color.h"
#include "platform/core/shift_state.h"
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

// The header of a device-independent bitmap over the rows of a TBitmap of 24 bits per pixel
// (the only format the core hands a backend): they are top-down and padded to four bytes, as
// a DIB's are, so the pixels need no copy.
BITMAPINFOHEADER describe_bitmap(const TBitmap& bitmap);

}  // namespace platform::win32
