#pragma once
// The window behind a form: a top-level scroll area without a frame of its own whose scrolled
// content holds the form's images at their client positions. The scroll bars are Qt's own, so
// that their values, their repeats while an arrow or the trough is held and their stop under
// the pointer behave exactly as everywhere else; the window tells the core what moved a bar
// (a step or a direct move) and puts the content where the core says, at once or frame by
// frame while it glides.

#include <QScrollArea>
#include <QTimer>

#include "platform/forms/backend.h"

namespace platform::qt {

class FormWindow : public QScrollArea, public backend::FormWindow {
  Q_OBJECT

 public:
  explicit FormWindow(backend::WindowClient& client);

  // The widget that the form's images are children of.
  QWidget& content() { return *content_; }

  // Corrects the client size once the frame's size is first known.
  void frame_changed();

  // The backend's window.
  void set_caption(const std::string& caption) override;
  // The client size follows from the frame that the desktop draws, as far as it is known
  // (none without a window manager), and is corrected once it is.
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void set_color(TColor color) override;
  void set_content_size(std::int32_t width, std::int32_t height) override { content_->resize(width, height); }
  void scroll_content(backend::scroll_bar which, std::int32_t position) override;
  void set_tracking(backend::scroll_bar which, bool tracking) override;
  // Qt's bars step by it, and its wheel moves QApplication::wheelScrollLines() of it a notch.
  void set_line_step(std::int32_t pixels) override;
  // Qt paints every window through an off-screen buffer anyway.
  void set_double_buffered(bool) override {}
  void start_frames() override { frames_.start(); }
  void stop_frames() override { frames_.stop(); }
  void show() override;
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

 protected:
  bool event(QEvent* event) override;
  // Notes whether a mouse button is held on a scroll bar, and when the window is first exposed.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A bar's value has changed: the core learns what changed it, and places the content.
  void scrollContentsBy(int dx, int dy) override;

 private:
  // What is going on at one scroll bar, as far as it tells whether its new value is a step.
  struct bar_activity {
    bool step_pending = false;  // the value changes because of an arrow or a trough step
    bool held = false;          // a button is held on the bar: on an arrow, in the trough or on the thumb
  };

  QScrollBar& bar(backend::scroll_bar which);
  bar_activity& activity(backend::scroll_bar which);
  void watch(backend::scroll_bar which);
  void report_value(backend::scroll_bar which);
  void apply_outer_geometry();
  // Sets `icon` unless the window has it already: Qt sends it to the display server each time.
  void take_icon(const QIcon& icon);

  backend::WindowClient& client_;
  QWidget* content_;
  QTimer frames_;
  bar_activity horizontal_;
  bar_activity vertical_;
  QRect outer_;
  QMargins applied_margins_;
  bool frame_known_ = false;
};

}  // namespace platform::qt
