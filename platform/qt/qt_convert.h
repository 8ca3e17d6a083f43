#pragma once
// Every conversion between our platform's types and Qt's: colours, rectangles, the shift
// state and mouse buttons, a view of a bitmap and the icon as QImages. Nothing else in the
// backend translates between the two.

#include <cstddef>
#include <cstdint>
#include <optional>

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QRect>

#include "platform/core/color.h"
#include "platform/core/icon.h"
#include "platform/core/rect.h"
#include "platform/core/shift_state.h"
#include "platform/graphics/bitmap.h"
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

// The keys held and the mouse buttons down during `event`; ssDouble when `double_click`.
inline TShiftState to_shift_state(const QMouseEvent& event, bool double_click) {
  TShiftState shift;
  const Qt::KeyboardModifiers keys = event.modifiers();
  const Qt::MouseButtons buttons = event.buttons();
  if (keys & Qt::ShiftModifier) shift.include(ssShift);
  if (keys & Qt::AltModifier) shift.include(ssAlt);
  if (keys & Qt::ControlModifier) shift.include(ssCtrl);
  if (buttons & Qt::LeftButton) shift.include(ssLeft);
  if (buttons & Qt::RightButton) shift.include(ssRight);
  if (buttons & Qt::MiddleButton) shift.include(ssMiddle);
  if (double_click) shift.include(ssDouble);
  return shift;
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

// Copies the part `area` of a bitmap of 24 bits per pixel (the only format the core hands a
// backend; `area` must lie inside it) into the top rows of `into`, which must have room for it,
// in the window system's own pixel format: Qt then draws it with a plain copy, where a
// conversion of its own would run on worker threads, which may not be had when memory is short.
//
// Four pixels at a time: their twelve bytes, read as three little-endian words, give the four
// 0xFFRRGGBB values by shifts alone, which the compiler turns into whole-word loads. That is
// two to three times as fast as putting each pixel together from its bytes, which the first
// frame, all of it converted, waits for.
inline void copy_as_rgb32(const TBitmap& bitmap, const QRect& area, QImage& into) {
  const auto word = [](const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
  };
  constexpr std::uint32_t opaque = 0xFF000000;
  const auto width = static_cast<std::size_t>(area.width());
  for (int row = 0; row < area.height(); ++row) {
    const std::uint8_t* from = bitmap.ScanLine(area.top() + row) + 3 * static_cast<std::size_t>(area.left());
    auto* to = reinterpret_cast<QRgb*>(into.scanLine(row));
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4, from += 12) {
      // B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3
      const std::uint32_t first = word(from), second = word(from + 4), third = word(from + 8);
      to[x] = opaque | first;
      to[x + 1] = opaque | first >> 24 | second << 8;
      to[x + 2] = opaque | second >> 16 | third << 16;
      to[x + 3] = opaque | third >> 8;
    }
    for (; x < width; ++x, from += 3) to[x] = qRgb(from[2], from[1], from[0]);
  }
}

}  // namespace platform::qt
