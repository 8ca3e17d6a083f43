#pragma once
// The widget behind an image: it covers the part of the client area where the core draws the
// image, paints what the core renders there in device pixels, repaints only the rectangles the
// core names, and hands Qt's mouse presses and releases to the core in device pixels of the
// client area. Qt keeps the mouse for the widget that got a press until every button is up,
// so it needs no capture of its own; the core decides which releases count.

#include <QImage>
#include <QWidget>

#include "platform/forms/backend.h"

namespace platform::qt {

class ImageWidget : public QWidget, public backend::ImageView {
  Q_OBJECT

 public:
  // A child of `viewport`, the client area.
  ImageWidget(backend::ImageClient& client, QWidget& viewport);

  void place(const backend::image_placement& placement) override;
  void repaint(const platform::rect& area) override;
  void set_capture(bool) override {}

  // Where the core draws the image now, in device pixels of the client area.
  const backend::image_placement& placement() const { return placement_; }
  // The client area's device pixel at `at`, a point of this widget in Qt's pixels.
  QPoint device_pixel(QPointF at) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The rectangle of Qt's pixels, in the client area, that covers the device pixels `area`.
  QRect covering(const platform::rect& area) const;
  enum class direction : std::uint8_t { down, up };
  void deliver(direction which, QMouseEvent& event, bool double_click);

  backend::ImageClient& client_;
  backend::image_placement placement_;
  // The band of rows through which the picture is drawn (see paintEvent), kept for the next paint.
  QImage band_;
};

}  // namespace platform::qt
