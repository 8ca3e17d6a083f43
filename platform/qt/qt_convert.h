#pragma once
// Every conversion between our platform's types and Qt's: colours, rectangles, fonts, the
// shift state and mouse buttons, a view of a bitmap and the icon as QImages. Nothing else in
// the backend translates between the two.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QRect>

#include "platform/core/color.h"
#include "platform/core/icon.h"
#include "platform/core/rect.h"
#include "platform/core/shift_state.h"
#include "platform/forms/forms.h"
#include "platform/graphics/bitmap.h"

namespace platform::qt {

inline QColor to_qcolor(TColor color) {
  const rgb c = to_rgb(color);
  return QColor(c.red, c.green, c.blue);
}

// Our rectangles leave out the right column and the bottom row, as QRect's width does.
inline QRect to_qrect(const rect& area) {
  return QRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

inline QFont to_qfont(const TFont& font) {
  QFont qfont(QString::fromStdString(font.Name));
  // A negative height counts the characters without their leading, in pixels.
  qfont.setPixelSize(std::max(std::abs(font.Height), 1));
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  qfont.setStrikeOut(font.StrikeOut);
  return qfont;
}

// The icon at its own size, its see-through pixels transparent.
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

// A QImage over the bitmap's own pixels, without a copy: valid while the bitmap is neither
// changed in size or format nor freed. Null for an empty bitmap.
inline QImage image_view(const TBitmap& bitmap) {
  if (bitmap.Empty()) return {};
  const auto stride = static_cast<qsizetype>(bitmap.BytesPerLine());
  if (bitmap.PixelFormat() == pf24bit)
    return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), stride, QImage::Format_BGR888);
  // The indexed formats keep one palette index per byte.
  QImage indexed(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), stride, QImage::Format_Indexed8);
  QList<QRgb> colours(256, qRgb(0, 0, 0));
  const auto palette = bitmap.Palette();
  for (std::size_t i = 0; i < palette.size() && i < 256; ++i)
    colours[static_cast<qsizetype>(i)] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
  indexed.setColorTable(colours);
  return indexed;
}

}  // namespace platform::qt
