#pragma once
// Closes a top-level window that another X client has destroyed (`xdotool windowclose`, a
// session tool), as if the user had closed it: the form's window ends the program as a close
// does, and an error box returns as if its button had been pressed. Qt itself only notes that
// such a window is no longer mapped, and the program would go on without a window.

#include <QAbstractNativeEventFilter>

namespace platform::qt {

class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;
};

}  // namespace platform::qt
