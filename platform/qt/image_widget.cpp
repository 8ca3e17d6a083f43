// The widget behind an image (see image_widget.h).

#include "platform/qt/image_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

ImageWidget::ImageWidget(backend::ImageClient& client, FormWindow& window)
    : QWidget(&window.content()), client_(client), window_(window) {}

void ImageWidget::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  setGeometry(left, top, width, height);
  window_.fit_content();
}

void ImageWidget::repaint(const platform::rect& area) { update(to_qrect(area)); }

void ImageWidget::paintEvent(QPaintEvent* event) {
  const QImage picture = image_view(client_.picture());
  if (picture.isNull()) return;  // an empty picture shows the form behind it
  QPainter painter(this);
  for (const QRect& area : event->region()) painter.drawImage(area.topLeft(), picture, area);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  // Qt sends the second press of a double click as a double-click event, handled below.
  deliver(direction::down, *event, false);
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { deliver(direction::down, *event, true); }

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) { deliver(direction::up, *event, false); }

void ImageWidget::deliver(direction which, QMouseEvent& event, bool double_click) {
  const auto button = to_mouse_button(event.button());
  if (!button) {
    event.ignore();
    return;
  }
  // A widget keeps the mouse from a press until the last button is let go, so a release
  // outside it still arrives here, with coordinates outside the picture.
  const QPoint at = event.position().toPoint();
  const backend::mouse_event handed{*button, to_shift_state(event, double_click), at.x(), at.y()};
  if (which == direction::down)
    client_.mouse_down(handed);
  else
    client_.mouse_up(handed);
}

}  // namespace platform::qt
