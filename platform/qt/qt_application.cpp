// The window system on Qt 6 Widgets (see qt_application.h).

#include "platform/qt/qt_application.h"

#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/os/files.h"
#include "platform/os/process_settings.h"
#include "platform/qt/form_window.h"
#include "platform/qt/icon_images.h"
#include "platform/qt/image_accessible.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/start_guards.h"

namespace platform {

namespace {

// The handler that Qt had before ours: it writes Qt's warnings and diagnostics to standard
// error (or wherever the environment tells Qt to log), as in any Qt program.
QtMessageHandler qt_default_messages = nullptr;

// Qt's own messages go where Qt sends them, once the start's guards have seen them (they learn
// from a warning that a thread did not start); the program itself writes nothing. A fatal one (no
// platform plugin could start, for want of a display) ends the program with a failure instead
// of an abort: the full message on standard error like the warnings before it, and its first
// line, which names the failure, on standard output.
void handle_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  qt::note_qt_message(type, message);
  if (type != QtFatalMsg) {
    qt_default_messages(type, context, message);
    return;
  }
  std::cerr << qFormatLogMessage(type, context, message).toStdString() << std::endl;
  std::cout << message.trimmed().section(QLatin1Char('\n'), 0, 0).toStdString() << std::endl;
  std::_Exit(1);
}

}  // namespace

backend::Application& backend::application() { return qt::qt_application(); }

namespace qt {

QtApplication& qt_application() {
  // Never destroyed: when Qt loses its display connection it ends the process with exit()
  // from inside the message loop, and a QApplication destroyed by exit's handlers while its
  // loop is still running crashes. On the normal way out stop() ends Qt.
  static QtApplication* const instance = new QtApplication;
  return *instance;
}

void QtApplication::start() {
  if (application_) return;
  // The guards against low limits on open files and address space (start_guards.h) come in
  // an order that matters; docs/qt_start.md says why.
  os::apply_process_settings();  // before any thread starts
  ensure_open_files();
  // Qt reads options from the command line; the program's own is not handed on.
  program_ = os::program_file_path();
  argv_[0] = program_.data();
  // Installed once: a second start after stop would otherwise hand our messages to ourselves.
  if (!qt_default_messages) qt_default_messages = qInstallMessageHandler(handle_message);
  // The desktop entry that owns the window: Wayland's app id, which docks match to the entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(PANEL_DESKTOP_FILE_NAME));
  // The program takes no text, so it needs no input method. Qt would otherwise load one as it
  // starts: the compose plugin, or the one the environment names (IBus connects to its daemon).
  qputenv("QT_IM_MODULE", "none");
  ensure_qt_start_room();
  application_ = std::make_unique<QApplication>(argc_, argv_);
  application_->installNativeEventFilter(&destroyed_windows_);
  // Before any window is shown, so that a screen reader's first look finds the images' parts.
  install_image_accessibility();
  try {
    start_qt_threads();
    // Started while the threads' check still holds: a thread of Qt's cannot survive failing to
    // make its event dispatcher (GLib aborts), so no thread starts once the reserve is held.
    bus_search_.start();
    reserve_ = hold_window_system_reserve();
  } catch (...) {
    bus_search_.end();
    application_.reset();
    throw;
  }
}

std::unique_ptr<backend::FormWindow> QtApplication::create_window(backend::WindowClient& client) {
  // The window takes its icon when it is shown (FormWindow::show), once the icon is made.
  return std::make_unique<FormWindow>(client);
}

void QtApplication::run(backend::FormWindow& main) {
  reserve_.reset();
  start_accessibility(bus_search_);
  main.show();
  QApplication::exec();
}

void QtApplication::show_error_box(const std::string& title, const std::string& text) {
  reserve_.reset();
  start_accessibility(bus_search_);
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                  nullptr);
  try {
    box.setWindowIcon(window_icon());
  } catch (const std::bad_alloc&) {  // the box is shown all the same, with the system's icon
  }
  box.exec();
}

rect QtApplication::work_area(const rect& outer) const {
  const QRect wanted = to_qrect(outer);
  const QScreen* screen = QGuiApplication::screenAt(wanted.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? to_rect(screen->availableGeometry()) : rect{};
}

void QtApplication::set_icon(const icon_picture& icon) {
  icon_picture_ = icon;
  icon_.reset();
  first_icon_.reset();
  if (!application_) return;
  // Windows on the screen take the new icon now, the others when they are shown.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<FormWindow*>(window) && window->isVisible()) window->setWindowIcon(window_icon());
}

namespace {

QIcon to_qicon(const std::optional<icon_picture>& picture, std::int32_t largest) {
  QIcon icon;
  if (picture)
    for (QImage& image : icon_images(*picture, largest))
      icon.addPixmap(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
  return icon;
}

}  // namespace

const QIcon& QtApplication::window_icon() {
  if (!icon_) icon_ = to_qicon(icon_picture_, largest_icon_size);
  return *icon_;
}

const QIcon& QtApplication::first_window_icon() {
  if (!first_icon_) first_icon_ = to_qicon(icon_picture_, first_icon_size);
  return *first_icon_;
}

}  // namespace qt
}  // namespace platform
