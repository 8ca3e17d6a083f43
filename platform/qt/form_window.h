#pragma once
// The window behind a TForm: a top-level scroll area without a frame of its own whose
// scrolled content holds the form's controls at their client positions. Scroll bars appear
// while a control reaches beyond the client area. With Smooth, a click on an arrow or in the
// trough glides to its target in several small steps.

#include <QPointer>
#include <QScrollArea>
#include <QVariantAnimation>

#include "platform/forms/forms.h"

namespace platform::qt {

// Turns the single and page steps of one scroll bar into short glides while it is enabled.
class SmoothScroller : public QObject {
  Q_OBJECT

 public:
  explicit SmoothScroller(QScrollBar& bar);
  void set_enabled(bool enabled) { enabled_ = enabled; }

 private:
  void on_action(int action);

  QScrollBar& bar_;
  QVariantAnimation glide_;
  int target_ = 0;
  bool enabled_ = false;
};

class FormWindow : public QScrollArea {
  Q_OBJECT

 public:
  explicit FormWindow(TForm& form);

  // The widget that the form's controls are children of.
  QWidget& content() { return *content_; }
  // Makes the scrolled area just large enough for every control.
  void fit_content();

  // Outer position and size; the client size follows from the frame that the desktop draws,
  // as far as it is known (none without a window manager), and is corrected once it is.
  void set_outer_geometry(const QRect& outer);
  // Corrects the client size once the frame's size is first known.
  void frame_changed();
  void set_background(const QColor& colour);
  void set_smooth(TControlScrollBar::orientation which, bool smooth);
  void set_tracking(TControlScrollBar::orientation which, bool tracking);

 protected:
  bool event(QEvent* event) override;

 private:
  QScrollBar& bar(TControlScrollBar::orientation which);
  void apply_outer_geometry();

  TForm& form_;
  QWidget* content_;
  SmoothScroller horizontal_;
  SmoothScroller vertical_;
  QRect outer_;
  QMargins applied_margins_;
  bool frame_known_ = false;
};

}  // namespace platform::qt
