#pragma once
// Collects the regions a widget paints, as an event filter installed on it. Shared by the
// window tests and the repaint benchmark.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

class PaintRecorder : public QObject {
 public:
  QRegion painted;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};
