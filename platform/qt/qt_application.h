#pragma once
// The window system as a whole on Qt 6 Widgets: the QApplication, its message loop, the error
// box and the icon of every window.

#include <memory>
#include <optional>

#include <QApplication>
#include <QIcon>

#include "platform/forms/backend.h"
#include "platform/qt/destroyed_window_watch.h"
#include "platform/qt/start_guards.h"

namespace platform::qt {

class QtApplication final : public backend::Application {
 public:
  void start() override;
  bool started() const override { return application_ != nullptr; }
  std::unique_ptr<backend::FormWindow> create_window(backend::WindowClient& client) override;
  void run(backend::FormWindow& main) override;
  void stop() override {
    reserve_.reset();
    bus_search_.end();
    application_.reset();
  }
  void show_error_box(const std::string& title, const std::string& text) override;
  // Each window takes the icon when it is shown.
  void set_icon(const icon_picture& icon) override;
  // The icon of every window and the error box, null when the program has none; made on the
  // first call after set_icon, which needs the application.
  const QIcon& window_icon();
  // The same at the sizes up to first_icon_size only, which a window is made with (see
  // FormWindow::show).
  const QIcon& first_window_icon();
  static constexpr std::int32_t first_icon_size = 64;
  // Qt sizes windows in pixels of 96 dpi and scales them for the screen itself.
  int screen_dpi() const override { return 96; }
  // The available geometry of the screen under the middle of `outer`, else the main screen's.
  rect work_area(const rect& outer) const override;
  // Shift pages and Ctrl zooms, as Linux programs with Qt's scroll areas have it.
  backend::wheel_platform conventions() const override { return backend::wheel_platform::linux_qt; }

 private:
  // QApplication keeps a reference to its argument count and vector.
  int argc_ = 1;
  std::string program_;
  char* argv_[2] = {nullptr, nullptr};
  DestroyedWindowWatch destroyed_windows_;  // installed in the application, so made before it
  std::unique_ptr<QApplication> application_;
  // Address space held back from start until the window system needs it: when the window is
  // shown, or when the error box must tell that memory ran out.
  std::unique_ptr<char[]> reserve_;
  bus_search bus_search_;
  std::optional<icon_picture> icon_picture_;
  std::optional<QIcon> icon_;        // made from icon_picture_ when a window first needs it
  std::optional<QIcon> first_icon_;  // likewise
};

// The one application of the Qt backend.
QtApplication& qt_application();

}  // namespace platform::qt
