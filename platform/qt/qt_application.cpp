// The window system on Qt 6 Widgets (see qt_application.h).

#include "platform/qt/qt_application.h"

#include <QMessageBox>
#include <QPixmap>

#include <cstdlib>
#include <iostream>

#include "platform/os/files.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_convert.h"

namespace platform {

namespace {

// Qt's own notes (a missing runtime folder, what a platform plugin cannot do) would reach the
// console, where the program writes nothing. A fatal one (no display to connect to) is
// reported on standard output, and the program ends with a failure instead of a crash.
void quiet_messages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  std::cout << message.trimmed().toStdString() << std::endl;
  std::_Exit(1);
}

}  // namespace

backend::Application& backend::application() {
  static qt::QtApplication instance;
  return instance;
}

namespace qt {

void QtApplication::start() {
  if (application_) return;
  // Qt reads options from the command line; the program's own is not handed on.
  program_ = os::program_file_path();
  argv_[0] = program_.data();
  qInstallMessageHandler(quiet_messages);
  application_ = std::make_unique<QApplication>(argc_, argv_);
  apply_icon();
}

std::unique_ptr<backend::FormWindow> QtApplication::create_window() {
  auto window = std::make_unique<FormWindow>();
  if (!icon_.isNull()) window->setWindowIcon(icon_);
  return window;
}

void QtApplication::run(backend::FormWindow& main) {
  main.show();
  QApplication::exec();
}

void QtApplication::show_error_box(const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                  nullptr);
  box.exec();
}

void QtApplication::set_icon(const icon_picture& icon) {
  icon_image_ = to_qimage(icon);
  if (application_) apply_icon();  // otherwise start() does
}

void QtApplication::apply_icon() {
  if (icon_image_.isNull()) return;
  icon_ = QIcon(QPixmap::fromImage(icon_image_));
  QApplication::setWindowIcon(icon_);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<FormWindow*>(window)) window->setWindowIcon(icon_);
}

}  // namespace qt
}  // namespace platform
