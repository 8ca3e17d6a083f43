#pragma once
// The widget behind an image: it covers the part of the client area where the core draws the
// image, paints what the core renders there in device pixels, repaints only the rectangles the
// core names, and hands Qt's mouse presses and releases and its touch points to the core in
// device pixels of the client area. Qt keeps the mouse for the widget that got a press until
// every button is up, and a touch point for the widget it first touched until it is lifted, so
// it needs no capture of its own; the core decides which releases count. Accepting the touch
// events keeps Qt from making mouse events of them. A screen reader sees the image's parts
// through image_accessible.h; the widget keeps their interfaces and tells Qt what the core
// tells it of them.

#include <QAccessible>
#include <QImage>
#include <QWidget>

#include <vector>

#include "platform/forms/backend.h"

namespace platform::qt {

class ImageWidget : public QWidget, public backend::ImageView {
  Q_OBJECT

 public:
  // A child of `viewport`, the client area.
  ImageWidget(backend::ImageClient& client, QWidget& viewport);
  ~ImageWidget() override;

  void place(const backend::image_placement& placement) override;
  void repaint(const platform::rect& area) override;
  void set_capture(bool) override {}
  void parts_changed() override;
  void part_state_changed(std::int32_t index) override;
  void part_focused(std::int32_t index) override;

  // Where the core draws the image now, in device pixels of the client area.
  const backend::image_placement& placement() const { return placement_; }
  // The client area's device pixel at `at`, a point of this widget in Qt's pixels.
  QPoint device_pixel(QPointF at) const;
  // The rectangle on the screen, in Qt's global pixels, that covers the device pixels `area`
  // of the client area.
  QRect on_screen(const platform::rect& area) const;
  // The core's side of the image, which a screen reader's questions go to.
  backend::ImageClient& client() const { return client_; }
  // The interface of part `index` for a screen reader, made when first asked for and kept,
  // with its id, until the parts are replaced; null for an index that is no part.
  QAccessibleInterface* part_accessible(std::int32_t index);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The rectangle of Qt's pixels, in the client area, that covers the device pixels `area`.
  QRect covering(const platform::rect& area) const;
  enum class direction : std::uint8_t { down, up };
  void deliver(direction which, QMouseEvent& event, bool double_click);
  // Hands the points of a touch event to the core.
  void deliver(QTouchEvent& event);
  // Drops the parts' interfaces; with `announce`, a screen reader is told that they are gone.
  void forget_parts(bool announce);

  backend::ImageClient& client_;
  backend::image_placement placement_;
  // The band of rows through which the picture is drawn (see paintEvent), kept for the next paint.
  QImage band_;
  // The touch points that are down on the image now, by Qt's id.
  std::vector<int> touches_;
  // By part: the id of its interface in Qt's accessibility cache, 0 until it is made.
  std::vector<QAccessible::Id> part_ids_;
};

}  // namespace platform::qt
