// The window behind a TForm (see form_window.h).

#include "platform/qt/form_window.h"

#include <QEvent>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

#include "platform/forms/scroll_glide.h"
#include "platform/qt/image_widget.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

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

FormWindow::FormWindow(backend::WindowClient& client) : client_(client), content_(new QWidget) {
  // The client area starts right at the window's inner edge: no frame of the scroll area.
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  content_->setObjectName(QStringLiteral("client"));
  content_->resize(0, 0);
  setWidget(content_);
  frames_.setInterval(scroll_glide::frame_interval);
  frames_.setTimerType(Qt::PreciseTimer);
  connect(&frames_, &QTimer::timeout, this, [this] { client_.frame(backend::clock::now()); });
  watch(backend::scroll_bar::horizontal);
  watch(backend::scroll_bar::vertical);
}

QScrollBar& FormWindow::bar(backend::scroll_bar which) {
  return which == backend::scroll_bar::horizontal ? *horizontalScrollBar() : *verticalScrollBar();
}

FormWindow::bar_activity& FormWindow::activity(backend::scroll_bar which) {
  return which == backend::scroll_bar::horizontal ? horizontal_ : vertical_;
}

void FormWindow::watch(backend::scroll_bar which) {
  QScrollBar& watched = bar(which);
  watched.installEventFilter(this);
  // An action is announced before the bar's value changes, within the same call; a step that
  // does not move the bar (at its end) must not make a later change by the program a step.
  connect(&watched, &QAbstractSlider::actionTriggered, this, [this, which](int action) {
    activity(which).step_pending = is_step(action);
    if (activity(which).step_pending)
      QTimer::singleShot(0, this, [this, which] { activity(which).step_pending = false; });
  });
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) {
    // The expose paints the first frame; the icon follows it.
    watched->removeEventFilter(this);
    QMetaObject::invokeMethod(
        this, [this] { take_icon(qt_application().window_icon()); }, Qt::QueuedConnection);
    return false;
  }
  for (const backend::scroll_bar which : {backend::scroll_bar::horizontal, backend::scroll_bar::vertical}) {
    if (watched != &bar(which)) continue;
    if (event->type() == QEvent::MouseButtonPress) activity(which).held = true;
    if (event->type() == QEvent::MouseButtonRelease) activity(which).held = false;
  }
  return QScrollArea::eventFilter(watched, event);
}

void FormWindow::scrollContentsBy(int dx, int dy) {
  // QScrollArea would move the content itself; here the core says where it goes.
  if (dx != 0) report_value(backend::scroll_bar::horizontal);
  if (dy != 0) report_value(backend::scroll_bar::vertical);
}

void FormWindow::report_value(backend::scroll_bar which) {
  bar_activity& seen = activity(which);
  // Held on an arrow or in the trough, the bar repeats its steps and finally stops with its
  // thumb under the pointer: each of those moves is a step. A drag of the thumb is not.
  const bool step = seen.step_pending || (seen.held && !bar(which).isSliderDown());
  seen.step_pending = false;
  client_.scroll_requested(which, step ? backend::scroll_action::step : backend::scroll_action::move,
                           bar(which).value(), backend::clock::now());
}

void FormWindow::scroll_content(backend::scroll_bar which, std::int32_t position) {
  if (which == backend::scroll_bar::horizontal)
    content_->move(-position, content_->y());
  else
    content_->move(content_->x(), -position);
}

void FormWindow::set_tracking(backend::scroll_bar which, bool tracking) { bar(which).setTracking(tracking); }

void FormWindow::set_line_step(std::int32_t pixels) {
  horizontalScrollBar()->setSingleStep(pixels);
  verticalScrollBar()->setSingleStep(pixels);
}

void FormWindow::set_caption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void FormWindow::set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  outer_ = QRect(left, top, width, height);
  apply_outer_geometry();
}

void FormWindow::apply_outer_geometry() {
  const QWindow* handle = windowHandle();
  applied_margins_ = handle ? handle->frameMargins() : QMargins();
  // move() places the frame's corner; resize() sets the client size inside the frame.
  move(outer_.topLeft());
  resize(std::max(outer_.width() - applied_margins_.left() - applied_margins_.right(), 1),
         std::max(outer_.height() - applied_margins_.top() - applied_margins_.bottom(), 1));
}

bool FormWindow::event(QEvent* event) {
  const bool handled = QScrollArea::event(event);
  // A window manager tells the frame's size only after the window has been mapped; correct
  // the client size once then, and leave later changes (maximising, the user) alone.
  const QEvent::Type type = event->type();
  if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) frame_changed();
  return handled;
}

void FormWindow::frame_changed() {
  const QWindow* handle = windowHandle();
  if (frame_known_ || !handle || !isVisible() || handle->frameMargins().isNull()) return;
  frame_known_ = true;
  if (handle->frameMargins() != applied_margins_) apply_outer_geometry();
}

void FormWindow::show() {
  // Qt's X11 plugin sends the icon to the display server whenever it is set (and would send the
  // application's too, when it makes the window), and waits as the server takes it in. Every
  // size, 357 KB, held the first frame back by a millisecond, so the window is made with the
  // small sizes, which title bars and task bars show, and takes the rest once its first frame
  // is on the screen.
  QtApplication& application = qt_application();
  const bool made = windowHandle() != nullptr;
  take_icon(made ? application.window_icon() : application.first_window_icon());
  if (!made) {
    // Made now, so that the expose is watched even where it comes while the window is shown.
    create();
    windowHandle()->installEventFilter(this);
  }
  QScrollArea::show();
  frame_changed();
}

void FormWindow::take_icon(const QIcon& icon) {
  if (icon.cacheKey() != windowIcon().cacheKey()) setWindowIcon(icon);
}

void FormWindow::set_color(TColor color) {
  const QColor colour = to_qcolor(color);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Base, colour);
  setPalette(palette);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);
  content_->setAutoFillBackground(false);
}

std::unique_ptr<backend::ImageView> FormWindow::create_image(backend::ImageClient& client, const std::string& name) {
  auto image = std::make_unique<ImageWidget>(client, *this);
  image->setObjectName(QString::fromStdString(name));
  image->show();
  return image;
}

}  // namespace platform::qt
