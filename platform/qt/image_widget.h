#pragma once
// The widget behind an image: it paints the picture at its top-left corner, repaints only the
// rectangles the core reports as changed, and hands Qt's mouse presses and releases to the
// core with the image's client coordinates.

#include <QImage>
#include <QWidget>

#include "platform/forms/backend.h"

namespace platform::qt {

class FormWindow;

class ImageWidget : public QWidget, public backend::ImageView {
  Q_OBJECT

 public:
  ImageWidget(backend::ImageClient& client, FormWindow& window);

  void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void repaint(const platform::rect& area) override;
  void repaint_all() override { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The picture pixel under the pointer, as it is drawn at any screen scale.
  static QPoint picture_pixel(const QMouseEvent& event);
  // Whether picture pixel `at` is on the screen now: inside the image and the client area.
  bool shows(QPoint at) const;

  enum class direction : std::uint8_t { down, up };
  void deliver(direction which, QMouseEvent& event, bool double_click);

  backend::ImageClient& client_;
  FormWindow& window_;
  // The band of rows through which the picture is drawn (see paintEvent), kept for the next paint.
  QImage band_;
};

}  // namespace platform::qt
