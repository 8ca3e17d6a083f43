// The widget behind a TImage (see image_widget.h).

#include "platform/qt/image_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

ImageWidget::ImageWidget(TImage& image, QWidget* parent) : QWidget(parent), image_(image) {
  setObjectName(QString::fromStdString(image.Name()));
  // A fill reports the rectangle it changed, already clipped to the picture: repaint just it.
  image_.Canvas().OnChange = [this](const platform::rect& changed) { update(to_qrect(changed)); };
}

ImageWidget::~ImageWidget() { image_.Canvas().OnChange = nullptr; }

void ImageWidget::paintEvent(QPaintEvent* event) {
  const QImage picture = image_view(image_.Picture().Bitmap());
  if (picture.isNull()) return;  // an empty picture shows the form behind it
  QPainter painter(this);
  for (const QRect& area : event->region()) painter.drawImage(area.topLeft(), picture, area);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  // Qt sends the second press of a double click as a double-click event, handled below.
  deliver(image_.OnMouseDown, *event, false);
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { deliver(image_.OnMouseDown, *event, true); }

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) { deliver(image_.OnMouseUp, *event, false); }

void ImageWidget::deliver(const TMouseEvent& handler, QMouseEvent& event, bool double_click) {
  const auto button = to_mouse_button(event.button());
  if (!button) {
    event.ignore();
    return;
  }
  // A widget keeps the mouse from a press until the last button is let go, so a release
  // outside it still arrives here, with coordinates outside the picture.
  const QPoint at = event.position().toPoint();
  if (!handler) return;
  try {
    handler(&image_, *button, to_shift_state(event, double_click), at.x(), at.y());
  } catch (...) {
    Application->HandleException();
  }
}

}  // namespace platform::qt
