// Smooth scrolling of a scroll area's content (see content_glide.h).

#include "platform/qt/content_glide.h"

#include <QEvent>
#include <QTimer>

namespace platform::qt {

namespace {

// How long a glide takes; at the usual 60 frames a second that is about eight steps. A held
// arrow or trough moves the bar every 50 ms, and each move starts the glide afresh from where
// the content stands, so that it follows smoothly and comes to rest on the bar's last value.
constexpr int glide_milliseconds = 130;

bool is_step(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub: return true;
    default: return false;
  }
}

}  // namespace

ContentGlide::ContentGlide(QScrollBar& bar, std::function<void(int offset)> place)
    : bar_(bar), place_(std::move(place)) {
  bar.installEventFilter(this);
  glide_.setDuration(glide_milliseconds);
  glide_.setEasingCurve(QEasingCurve::OutQuad);
  connect(&glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& offset) { place_(offset.toInt()); });
  // An action is announced before the bar's value changes, within the same call; a step that
  // does not move the bar (at its end) must not make a later change of the program glide.
  connect(&bar, &QAbstractSlider::actionTriggered, this, [this](int action) {
    step_pending_ = is_step(action);
    if (step_pending_) QTimer::singleShot(0, this, [this] { step_pending_ = false; });
  });
}

bool ContentGlide::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) held_ = true;
  if (event->type() == QEvent::MouseButtonRelease) held_ = false;
  return false;
}

void ContentGlide::follow(int value, int offset) {
  // Held on an arrow or in the trough, the bar repeats its steps and finally stops with its
  // thumb under the pointer; every one of those moves glides. A drag of the thumb does not.
  const bool glide = enabled_ && (step_pending_ || (held_ && !bar_.isSliderDown()));
  step_pending_ = false;
  glide_.stop();
  if (!glide || offset == -value) {
    place_(-value);
    return;
  }
  glide_.setStartValue(offset);
  glide_.setEndValue(-value);
  glide_.start();
}

}  // namespace platform::qt
