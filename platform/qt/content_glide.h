#pragma once
// Smooth scrolling along one axis of a scroll area. The scroll bar itself stays Qt's own, so
// that its value, its repeat while an arrow or the trough is held and its stop under the
// pointer behave exactly as everywhere else; what glides is the content: after a click on an
// arrow or in the trough it moves to the bar's new value in several small steps, while drags,
// the wheel and changes made by the program move it at once.

#include <QScrollBar>
#include <QVariantAnimation>

#include <functional>

namespace platform::qt {

class ContentGlide : public QObject {
  Q_OBJECT

 public:
  // `place` puts the content at an offset along this axis (minus the bar's value when still).
  ContentGlide(QScrollBar& bar, std::function<void(int offset)> place);
  void set_enabled(bool enabled) { enabled_ = enabled; }

  // The bar's value has changed to `value`, while the content stands at `offset`.
  void follow(int value, int offset);

 protected:
  // Notes whether a mouse button is held on the bar.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QScrollBar& bar_;
  QVariantAnimation glide_;
  std::function<void(int)> place_;
  bool enabled_ = false;
  bool step_pending_ = false;  // the value changes because of an arrow or a trough step
  bool held_ = false;          // a button is held on the bar: on an arrow, in the trough or on the thumb
};

}  // namespace platform::qt
