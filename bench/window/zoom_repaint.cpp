// The zoomed panel's paint against Qt's own. The real form runs on Qt's offscreen platform at
// QT_SCALE_FACTOR=1.5 (a 144-dpi screen) at a zoom of 400 %, so that each picture pixel is a
// solid square of 6 x 6 device pixels; beside it a plain widget of the client area's size draws
// the same part of the same picture, converted once to Qt's 32-bit format, with QPainter's
// drawImage scaled and not smoothed. Each is repainted whole in turn, the order alternating from
// pair to pair, timed from the repaint request to the end of the paint.
// Goal: the form's full repaint at most 1.0 times the drawImage one (the median of the pairs'
// ratios, at least 41 pairs), and a press on a button to its lamp's pixels on the screen within
// one frame of the glide (15 ms).
//   bench_window_zoom [PAIRS]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "panelview/Unit1.h"
#include "panelview/Unit1_form.h"
#include "platform/forms/backend_peer.h"
#include "platform/forms/zoom_ladder.h"
#include "platform/graphics/bitmap.h"
#include "platform/qt/form_window.h"
#include "platform/qt/image_widget.h"
#include "tests/window/paint_recorder.h"

namespace {

constexpr int zoom = 400;

// Qt's own way: the shown part of the picture, drawn scaled into the whole widget.
class ReferenceView : public QWidget {
 public:
  ReferenceView(QImage picture, QRectF shown) : picture_(std::move(picture)), shown_(shown) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), picture_, shown_);
  }

 private:
  QImage picture_;
  QRectF shown_;
};

// The picture of 24 bits per pixel as Qt's 32-bit image, converted once.
QImage as_qimage(const platform::TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const platform::rgb c = bitmap.Pixel(x, y);
      image.setPixel(x, y, qRgb(c.red, c.green, c.blue));
    }
  return image;
}

double milliseconds_of(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void press_key(QWidget& window, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
  QApplication::sendEvent(&window, &press);
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = std::max(argc > 1 ? std::atoi(argv[1]) : 101, 41);
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_SCREEN);
  qputenv("QT_SCALE_FACTOR", "1.5");
  QTemporaryDir folder;
  if (!QFile::copy(QStringLiteral(PANEL_PICTURE), folder.filePath("HC-2.bmp"))) {
    std::printf("bench_window_zoom: no panel picture; build the project first\n");
    return 1;
  }
  QDir::setCurrent(folder.path());
  platform::Application->Initialize();
  platform::Application->CreateForm(Unit1::Form1);
  Unit1::TForm1& form = *Unit1::Form1;
  form.Show();
  auto& window = dynamic_cast<platform::qt::FormWindow&>(platform::backend::peer::of(form));
  auto& image = dynamic_cast<platform::qt::ImageWidget&>(platform::backend::peer::of(*form.Image1));
  QWidget& painted = image;  // as a widget: its repaint() is Qt's
  const auto level = std::find(platform::zoom_levels.begin(), platform::zoom_levels.end(), zoom);
  for (auto step = platform::zoom_levels.begin() + platform::natural_zoom_index; step != level; ++step)
    press_key(window, Qt::Key_Plus);
  // In the middle of the zoomed panel, where the client area shows nothing but the picture.
  window.horizontalScrollBar()->setValue(window.horizontalScrollBar()->maximum() / 2);
  window.verticalScrollBar()->setValue(window.verticalScrollBar()->maximum() / 2);
  QCoreApplication::processEvents();

  // The same part of the picture, at the same size on the screen.
  const double ratio = image.devicePixelRatioF();
  const platform::rect& content = image.placement().content;
  const double scale = ratio * zoom / 100;  // device pixels per picture pixel
  const QRectF shown(-content.left / scale, -content.top / scale, image.width() * ratio / scale,
                     image.height() * ratio / scale);
  // Freed before the application is.
  auto reference_view = std::make_unique<ReferenceView>(as_qimage(form.Image1->Picture().Bitmap()), shown);
  ReferenceView& reference = *reference_view;
  reference.resize(image.size());
  reference.move(0, 0);
  reference.show();
  QCoreApplication::processEvents();

  std::vector<double> ours, theirs, ratios;
  for (int warm = 0; warm < 10; ++warm) {
    painted.repaint();
    reference.repaint();
  }
  for (int pair = 0; pair < pairs; ++pair) {
    double a = 0, b = 0;
    if (pair % 2 == 0) {
      a = milliseconds_of([&] { painted.repaint(); });
      b = milliseconds_of([&] { reference.repaint(); });
    } else {
      b = milliseconds_of([&] { reference.repaint(); });
      a = milliseconds_of([&] { painted.repaint(); });
    }
    ours.push_back(a);
    theirs.push_back(b);
    ratios.push_back(a / b);
  }
  std::printf("full repaint of the client area, %d x %d device pixels, at %d %% on a ratio of %.2f:\n",
              static_cast<int>(image.width() * ratio), static_cast<int>(image.height() * ratio), zoom, ratio);
  std::printf("  the form            %7.3f ms (median)\n", median(ours));
  std::printf("  Qt's drawImage      %7.3f ms (median)\n", median(theirs));
  std::printf("  form / drawImage    %7.3f (median of %d alternating pairs; goal: at most 1.0)\n", median(ratios),
              pairs);

  // A press on a button in view, to its lamps' pixels painted: the press and release handed in
  // as Qt's events, then the event loop until the repaint has been done. Controls 4 and 5 take
  // the light from each other, so that each press repaints the four lamps of their group.
  const platform::rect& b4 = Unit1::controls[4].button;
  window.horizontalScrollBar()->setValue(static_cast<int>(b4.left * scale) - 300);
  window.verticalScrollBar()->setValue(static_cast<int>(b4.top * scale) - 400);
  QCoreApplication::processEvents();
  const auto on_button = [&](std::int32_t control) {
    const platform::rect& b = Unit1::controls[control].button;
    const platform::rect& now = image.placement().content;
    return QPointF(((b.left + 5) * scale + now.left) / ratio - image.x(),
                   ((b.top + 5) * scale + now.top) / ratio - image.y());
  };
  PaintRecorder recorder;
  image.installEventFilter(&recorder);
  std::vector<double> presses;
  for (int press = 0; press < pairs; ++press) {
    const QPointF at = on_button(press % 2 == 0 ? 4 : 5);
    recorder.painted = QRegion();
    presses.push_back(milliseconds_of([&] {
      QMouseEvent down(QEvent::MouseButtonPress, at, image.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(&image, &down);
      QMouseEvent up(QEvent::MouseButtonRelease, at, image.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
      QApplication::sendEvent(&image, &up);
      while (recorder.painted.isEmpty()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }));
  }
  image.removeEventFilter(&recorder);
  std::printf(
      "a press on a button to its lamp's pixels at %d %%: %.3f ms (median of %d), %.3f ms at most"
      " (goal: within a frame of the glide, 15 ms)\n",
      zoom, median(presses), pairs, *std::max_element(presses.begin(), presses.end()));

  reference_view.reset();
  Unit1::finalize();
  platform::Application->Done();
  return 0;
}
