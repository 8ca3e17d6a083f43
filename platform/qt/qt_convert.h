#pragma once
// Every conversion between our platform's types and Qt's: colours, rectangles, the shift
// state, keys and mouse buttons, the roles of an image's parts, and the icon as QImages.
// Nothing else in the backend translates between the two.

#include <cstdint>
#include <optional>

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRect>

#include "platform/core/color.h"
#include "platform/core/icon.h"
#include "platform/core/part_role.h"
#include "platform/core/rect.h"
#include "platform/core/shift_state.h"
#include "platform/forms/backend.h"
#include "platform/graphics/icon_rendering.h"

namespace platform::qt {

inline QColor to_qcolor(TColor color) {
  const rgb c = to_rgb(color);
  return QColor(c.red, c.green, c.blue);
}

// Our rectangles leave out the right column and the bottom row, as QRect's width does.
inline QRect to_qrect(const rect& area) {
  return QRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
}
inline rect to_rect(const QRect& area) {
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

// The icon at its own size, its see-through pixels transparent. Icon images are ARGB32, the
// format of the icon property that Qt's X11 plugin fills from them: kept so by their pixmaps
// (Qt::NoFormatConversion), they reach it without a conversion.
inline QImage to_qimage(const icon_picture& icon) {
  QImage image(icon.width, icon.height, QImage::Format_ARGB32);
  for (std::int32_t y = 0; y < icon.height; ++y)
    for (std::int32_t x = 0; x < icon.width; ++x) {
      const icon_colour& entry = icon.at(x, y);
      image.setPixel(
          x, y, entry.transparent ? qRgba(0, 0, 0, 0) : qRgb(entry.colour.red, entry.colour.green, entry.colour.blue));
    }
  return image;
}

// A rendering of the icon at a larger size.
inline QImage to_qimage(const icon_rendering& rendering) {
  QImage image(rendering.size, rendering.size, QImage::Format_ARGB32);
  // A QRgb is 0xAARRGGBB, as argb makes it.
  for (std::int32_t y = 0; y < rendering.size; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (std::int32_t x = 0; x < rendering.size; ++x) row[x] = argb(rendering.at(x, y));
  }
  return image;
}

// The keys held.
inline TShiftState to_shift_state(Qt::KeyboardModifiers keys) {
  TShiftState shift;
  if (keys & Qt::ShiftModifier) shift.include(ssShift);
  if (keys & Qt::AltModifier) shift.include(ssAlt);
  if (keys & Qt::ControlModifier) shift.include(ssCtrl);
  return shift;
}

// The keys held and the mouse buttons down during `event`; ssDouble when `double_click`.
inline TShiftState to_shift_state(const QMouseEvent& event, bool double_click) {
  TShiftState shift = to_shift_state(event.modifiers());
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) shift.include(ssLeft);
  if (buttons & Qt::RightButton) shift.include(ssRight);
  if (buttons & Qt::MiddleButton) shift.include(ssMiddle);
  if (double_click) shift.include(ssDouble);
  return shift;
}

// The keys the core gives a meaning, from Qt's key code (the keypad's are the same codes).
inline backend::key to_key(int key) {
  switch (key) {
    case Qt::Key_Left: return backend::key::left;
    case Qt::Key_Right: return backend::key::right;
    case Qt::Key_Up: return backend::key::up;
    case Qt::Key_Down: return backend::key::down;
    case Qt::Key_PageUp: return backend::key::page_up;
    case Qt::Key_PageDown: return backend::key::page_down;
    case Qt::Key_Home: return backend::key::home;
    case Qt::Key_End: return backend::key::end;
    case Qt::Key_Plus: return backend::key::plus;
    case Qt::Key_Equal: return backend::key::equals;
    case Qt::Key_Minus: return backend::key::minus;
    case Qt::Key_0: return backend::key::zero;
    // Shift+Tab arrives as Backtab (see to_key_event).
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return backend::key::tab;
    case Qt::Key_Space: return backend::key::space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return backend::key::enter;
    default: return backend::key::other;
  }
}

// A key pressed or let go, with the keys held and whether it is sent again while held. Qt
// turns Shift+Tab into Backtab, and on some systems drops Shift from it: Backtab is always
// Tab with Shift.
inline backend::key_event to_key_event(const QKeyEvent& event) {
  backend::key_event converted{to_key(event.key()), to_shift_state(event.modifiers()), event.isAutoRepeat()};
  if (event.key() == Qt::Key_Backtab) converted.keys.include(ssShift);
  return converted;
}

// The colour Qt keeps as 0xAARRGGBB, as an opaque 0xFFRRGGBB.
inline std::uint32_t to_argb(const QColor& colour) { return colour.rgb() | 0xFF000000u; }

// The role that a screen reader gives a part of an image. Qt 6.4 has no role of a toggle
// button: a button that keeps a state is a push button with the checked state.
inline QAccessible::Role to_accessible_role(part_role role) {
  switch (role) {
    case part_role::check_box: return QAccessible::CheckBox;
    case part_role::radio_button: return QAccessible::RadioButton;
    case part_role::push_button: return QAccessible::Button;
  }
  return QAccessible::Button;
}

// The three buttons our mouse events know; none for the others (back, forward, ...).
inline std::optional<TMouseButton> to_mouse_button(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
  }
}

}  // namespace platform::qt
