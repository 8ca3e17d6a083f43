#pragma once
// The window behind a form: a top-level scroll area without a frame of its own, whose
// viewport holds the form's images. The scroll bars are Qt's own widgets, so that their look,
// their repeats while an arrow or the trough is held and their stop under the pointer are
// exactly as everywhere else; but what they show, and what a step, a drag, the wheel or a key
// does, is the core's (form_view.h): the window reports each of them and applies what comes
// back. It reports its client area in device pixels, Qt's own pixels times the device pixel
// ratio, with the palette's highlight colour, in which the core draws the focus ring. Every
// key goes to the core first, Tab among them: a key the core does not take is left to Qt's
// parents, never to the scroll area's own scrolling.

#include <QAbstractScrollArea>
#include <QTimer>

#include <array>

#include "platform/forms/backend.h"

class QScrollBar;

namespace platform::qt {

class FormWindow : public QAbstractScrollArea, public backend::FormWindow {
  Q_OBJECT

 public:
  explicit FormWindow(backend::WindowClient& client);

  // Corrects the client size once the frame's size is first known.
  void frame_changed();
  // The bar `which` as the core last set it.
  const backend::scroll_bar_state& bar_state(backend::scroll_bar which) const { return bars_[index(which)]; }

  // The backend's window.
  void set_caption(const std::string& caption) override;
  // The client size follows from the frame that the desktop draws, as far as it is known
  // (none without a window manager), and is corrected once it is.
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void set_color(TColor color) override;
  void set_scroll_bar(backend::scroll_bar which, const backend::scroll_bar_state& state) override;
  // Each image moves its own pixels when it is placed anew.
  void scroll_content(std::int32_t, std::int32_t) override {}
  // Qt paints every window through an off-screen buffer anyway.
  void set_double_buffered(bool) override {}
  void start_frames() override { frames_.start(); }
  void stop_frames() override { frames_.stop(); }
  void show() override;
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

 protected:
  bool event(QEvent* event) override;
  // Turns of the wheel over a bar go to the core too, and the window's first expose is noted.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A key held as the window loses the keyboard is let go elsewhere.
  void focusOutEvent(QFocusEvent* event) override;
  // A release that Qt sends while the key is held, before each repeat, is not reported.
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab are the core's (they move among an image's parts), never Qt's way from
  // one widget to the next, whatever widgets the window holds.
  bool focusNextPrevChild(bool) override { return false; }
  // The bars' values are the core's; the content is placed where the core says.
  void scrollContentsBy(int, int) override {}

 private:
  static int index(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? 0 : 1; }
  QScrollBar& bar(backend::scroll_bar which);
  void watch(backend::scroll_bar which);
  // Tells the core about the client area, when anything of it has changed.
  void report_client();
  // Hands a turn of the wheel at `at` (in the viewport's pixels) to the core.
  void report_wheel(const QWheelEvent& event, QPointF at);
  void apply_outer_geometry();
  // Sets `icon` unless the window has it already: Qt sends it to the display server each time.
  void take_icon(const QIcon& icon);

  backend::WindowClient& client_;
  QTimer frames_;
  std::array<backend::scroll_bar_state, 2> bars_{};
  bool applying_ = false;  // while the core's bar state is being set, the bars' signals are its own
  backend::client_area reported_;
  bool reported_once_ = false;
  QRect outer_;
  QMargins applied_margins_;
  bool frame_known_ = false;
};

}  // namespace platform::qt
