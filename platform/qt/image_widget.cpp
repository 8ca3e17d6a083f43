// The widget behind an image (see image_widget.h).

#include "platform/qt/image_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// The picture is drawn a band of rows at a time through one small buffer, not through a copy of
// the whole exposed area, which for the first frame would be megabytes of fresh memory. Qt 6.4
// draws an image of fewer than 96 rows on the calling thread and hands larger ones to its pool.
constexpr int band_rows = 64;

}  // namespace

ImageWidget::ImageWidget(backend::ImageClient& client, FormWindow& window)
    : QWidget(&window.content()), client_(client), window_(window) {
  // paintEvent paints every pixel of the image's area, so Qt does not first fill the form's
  // colour behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageWidget::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  setGeometry(left, top, width, height);
}

void ImageWidget::repaint(const platform::rect& area) {
  // On a screen whose scale is not 1 the picture is drawn shifted by part of a pixel (see
  // paintEvent), so the screen pixels that show the area reach up to one pixel beyond it.
  const int margin = devicePixelRatioF() == 1.0 ? 0 : 1;
  update(to_qrect(area).adjusted(-margin, -margin, margin, margin));
}

QPoint ImageWidget::picture_pixel(const QMouseEvent& event) {
  // The position rounded to the nearest pixel, as Qt rounds it itself on a screen whose scale
  // is not whole; paintEvent draws every picture pixel exactly where this finds it.
  return event.position().toPoint();
}

bool ImageWidget::shows(QPoint at) const {
  const QWidget& viewport = *window_.viewport();
  return rect().intersected(QRect(mapFrom(&viewport, QPoint(0, 0)), viewport.size())).contains(at);
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  const TBitmap& picture = client_.picture();
  const QRect whole(0, 0, picture.Width(), picture.Height());
  QPainter painter(this);
  // On a screen whose scale s is not 1, Qt hands in a mouse position rounded to the nearest
  // logical pixel: the picture pixel p is hit from every screen pixel whose position lies in
  // [p - 1/2, p + 1/2). Drawn as it is, Qt would show p on the screen pixels whose centres lie
  // in [p, p + 1). Moving the picture up and left by (1 - 1/s) / 2, and a sixty-fourth of a
  // screen pixel more so that no centre falls on a boundary, makes both the same set.
  const double scale = devicePixelRatioF();
  const double shift = scale == 1.0 ? 0.0 : (1.0 - 1.0 / scale) / 2 + 1.0 / (64 * scale);
  // The form's colour where the picture does not reach: all of an empty image, and on a screen
  // whose scale is not 1 the edge that the shift uncovers.
  const QRegion uncovered = shift == 0.0 ? event->region() - whole : event->region();
  for (const QRect& part : uncovered) painter.fillRect(part, palette().window());
  if (picture.Empty()) return;

  // Only the exposed parts, each copied into the window system's pixel format: a press
  // exposes a few lamps, the first frame the client area.
  painter.translate(-shift, -shift);
  for (const QRect& exposed : event->region()) {
    // One more column and row, which the shift pulls into the exposed area.
    const QRect area = (shift == 0.0 ? exposed : exposed.adjusted(0, 0, 1, 1)).intersected(whole);
    if (area.isEmpty()) continue;
    if (band_.width() < area.width()) {
      band_ = QImage(area.width(), band_rows, QImage::Format_RGB32);
      if (band_.isNull()) {  // no memory for it: the form's colour shows instead
        painter.fillRect(exposed, palette().window());
        continue;
      }
    }
    for (int top = area.top(); top <= area.bottom(); top += band_rows) {
      const QRect band(area.left(), top, area.width(), std::min(band_rows, area.bottom() + 1 - top));
      copy_as_rgb32(picture, band, band_);
      painter.drawImage(band.topLeft(), band_, QRect(QPoint(0, 0), band.size()));
    }
  }
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  // Qt sends the second press of a double click as a double-click event, handled below.
  deliver(direction::down, *event, false);
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { deliver(direction::down, *event, true); }

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Qt keeps the mouse for the widget that got a press, whichever button it was, until every
  // button is up. Only a left press captures it here: the release of another button reaches
  // the picture only where the pointer is over the visible picture, as if nothing had held it.
  if (event->button() != Qt::LeftButton && !shows(picture_pixel(*event))) {
    event->ignore();
    return;
  }
  deliver(direction::up, *event, false);
}

void ImageWidget::deliver(direction which, QMouseEvent& event, bool double_click) {
  const auto button = to_mouse_button(event.button());
  if (!button) {
    event.ignore();
    return;
  }
  // A left press keeps the mouse until it is let go, so its release arrives here even outside
  // the window, with coordinates outside the picture.
  const QPoint at = picture_pixel(event);
  const backend::mouse_event handed{*button, to_shift_state(event, double_click), at.x(), at.y()};
  if (which == direction::down)
    client_.mouse_down(handed);
  else
    client_.mouse_up(handed);
}

}  // namespace platform::qt
