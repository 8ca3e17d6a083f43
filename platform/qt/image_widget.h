#pragma once
// The widget behind a TImage: it paints the picture's bitmap at its top-left corner, repaints
// only the rectangles that the canvas reports as changed, and turns Qt's mouse presses and
// releases into the image's OnMouseDown and OnMouseUp.

#include <QWidget>

#include "platform/forms/forms.h"

namespace platform::qt {

class ImageWidget : public QWidget {
  Q_OBJECT

 public:
  ImageWidget(TImage& image, QWidget* parent);
  ~ImageWidget() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void deliver(const TMouseEvent& handler, QMouseEvent& event, bool double_click);

  TImage& image_;
};

}  // namespace platform::qt
