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

// The handler that Qt had before ours: it writes Qt's warnings and diagnostics to standard
// error (or wherever the environment tells Qt to log), as in any Qt program.
QtMessageHandler qt_default_messages = nullptr;

// Qt's own messages go where Qt sends them; the program itself writes nothing. A fatal one (no
// platform plugin could start, for want of a display) ends the program with a failure instead
// of an abort: the full message on standard error like the warnings before it, and its first
// line, which names the failure, on standard output.
void handle_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qt_default_messages(type, context, message);
    return;
  }
  std::cerr << qFormatLogMessage(type, context, message).toStdString() << std::endl;
  std::cout << message.trimmed().section(QLatin1Char('\n'), 0, 0).toStdString() << std::endl;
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
  // Installed once: a second start after stop would otherwise hand our messages to ourselves.
  if (!qt_default_messages) qt_default_messages = qInstallMessageHandler(handle_message);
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
