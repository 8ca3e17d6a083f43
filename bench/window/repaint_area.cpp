// How much of the panel is repainted for each press, against the lamps that the press
// filled. The real form runs on Qt's offscreen platform in a window large enough for the
// whole picture; every control is pressed and released in turn (some several times, so that
// lit states change), and the image's paint events are added up.
// Goal: a press repaints no more than the lamps it filled, each grown by one pixel.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegion>
#include <QTemporaryDir>

#include <cstdio>

#include "panelview/Unit1.h"
#include "panelview/Unit1_form.h"
#include "platform/forms/backend_peer.h"
#include "platform/qt/image_widget.h"
#include "platform/qt/qt_convert.h"
#include "tests/window/paint_recorder.h"

namespace {

long long area(const QRegion& region) {
  long long total = 0;
  for (const QRect& r : region) total += static_cast<long long>(r.width()) * r.height();
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  // A screen large enough for the whole picture (Qt's offscreen screen is 800 x 600 otherwise).
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_SCREEN);
  QTemporaryDir folder;
  if (!QFile::copy(QStringLiteral(PANEL_PICTURE), folder.filePath("HC-2.bmp"))) {
    std::printf("bench_window_repaint: no panel picture; build the project first\n");
    return 1;
  }
  QDir::setCurrent(folder.path());
  (void)argc;
  (void)argv;
  platform::Application->Initialize();
  platform::Application->CreateForm(Unit1::Form1);
  Unit1::TForm1& form = *Unit1::Form1;
  form.SetBounds(0, 0, 1700, 1150);
  form.Show();
  QWidget& image = dynamic_cast<platform::qt::ImageWidget&>(platform::backend::peer::of(*form.Image1));
  QCoreApplication::processEvents();

  // What each press filled, as the canvas reports it; the window's own listener still runs.
  QRegion filled;
  auto show_change = form.Image1->Canvas().OnChange;
  form.Image1->Canvas().OnChange = [&](const platform::rect& changed) {
    filled += platform::qt::to_qrect(changed);
    show_change(changed);
  };
  PaintRecorder recorder;
  image.installEventFilter(&recorder);

  long long presses = 0, total_filled = 0, total_painted = 0, worst_excess = 0, outside = 0;
  for (int pass = 0; pass < 3; ++pass) {
    for (std::int32_t i = 0; i < Unit1::controls.length(); ++i) {
      const platform::rect b = Unit1::controls[i].button;
      const int x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
      filled = QRegion();
      recorder.painted = QRegion();
      form.Image1->OnMouseDown(form.Image1, platform::mbLeft, {platform::ssLeft}, x, y);
      form.Image1->OnMouseUp(form.Image1, platform::mbLeft, {}, x, y);
      QCoreApplication::processEvents();
      QRegion allowed;
      for (const QRect& r : filled) allowed += r.adjusted(-1, -1, 1, 1);
      const QRegion beyond = recorder.painted - allowed;
      ++presses;
      total_filled += area(filled);
      total_painted += area(recorder.painted);
      worst_excess = std::max(worst_excess, area(recorder.painted) - area(filled));
      if (!beyond.isEmpty()) ++outside;
    }
  }
  std::printf("repainted area per press, %lld presses on every control in turn:\n", presses);
  std::printf("  lamps filled    %8.1f pixels per press\n", static_cast<double>(total_filled) / presses);
  std::printf("  repainted       %8.1f pixels per press\n", static_cast<double>(total_painted) / presses);
  std::printf("  largest excess  %8lld pixels in one press\n", worst_excess);
  std::printf("  presses that repainted beyond their lamps plus a pixel: %lld (goal: 0)\n", outside);

  form.Image1->Canvas().OnChange = show_change;
  image.removeEventFilter(&recorder);
  Unit1::finalize();
  platform::Application->Done();
  return 0;
}
