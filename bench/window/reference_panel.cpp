// The yardstick for the panel program's start: a minimal Qt program that does the same visible
// work in the plainest way. It loads "HC-2.bmp" from the current folder with QImage, fills the
// same grey button marks and shows the picture in a QScrollArea at the panel window's place.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>

#include "panelview/panel_geometry.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QImage picture = QImage(QStringLiteral("HC-2.bmp")).convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&picture);
    for (std::int32_t i = 0; i < panel_geometry::control_count(); ++i) {
      if (i >= 58 && i <= 63) continue;
      const platform::rect b = panel_geometry::get_control(i).button;
      painter.fillRect(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top), QColor(128, 128, 128));
    }
  }
  QScrollArea window;
  window.setFrameShape(QFrame::NoFrame);
  auto* label = new QLabel;
  label->setPixmap(QPixmap::fromImage(picture));
  label->resize(picture.size());
  window.setWidget(label);
  window.setWindowTitle(QStringLiteral("Yamaha Electone HC-2"));
  window.move(192, 158);
  window.resize(728, 525);
  window.show();
  return QApplication::exec();
}
