// Closing the windows that another client destroyed (see destroyed_window_watch.h).

#include "platform/qt/destroyed_window_watch.h"

#include <xcb/xcb.h>

#include <QWidget>

namespace platform::qt {

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) {
  // Only the X11 platform sends these; on any other there is nothing to watch.
  if (event_type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The high bit marks an event that another client sent; a destruction comes from the server.
  if (event->response_type != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // Qt's windows are found by their X window; one that Qt destroyed itself is no longer
  // known by the time the server reports it.
  QWidget* window = QWidget::find(static_cast<WId>(destroyed->window));
  if (window != nullptr && window->isWindow() && window->isVisible()) window->close();
  return false;
}

}  // namespace platform::qt
