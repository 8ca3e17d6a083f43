// The window behind a TForm (see form_window.h).

#include "platform/qt/form_window.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/forms/scroll_glide.h"
#include "platform/qt/image_widget.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

constexpr backend::scroll_bar both_bars[] = {backend::scroll_bar::horizontal, backend::scroll_bar::vertical};

// What a bar's action asks of the core; none for the actions that are not the user's.
std::optional<backend::bar_gesture> gesture_of(int action) {
  using backend::bar_gesture;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return bar_gesture::line_forward;
    case QAbstractSlider::SliderSingleStepSub: return bar_gesture::line_back;
    case QAbstractSlider::SliderPageStepAdd: return bar_gesture::page_forward;
    case QAbstractSlider::SliderPageStepSub: return bar_gesture::page_back;
    case QAbstractSlider::SliderToMinimum: return bar_gesture::to_start;
    case QAbstractSlider::SliderToMaximum: return bar_gesture::to_end;
    case QAbstractSlider::SliderMove: return bar_gesture::drag;
    default: return std::nullopt;
  }
}

// A length of Qt's pixels in device pixels.
std::int32_t in_device_pixels(double length, double ratio) {
  return static_cast<std::int32_t>(std::lround(length * ratio));
}

}  // namespace

FormWindow::FormWindow(backend::WindowClient& client) : client_(client) {
  // The client area starts right at the window's inner edge: no frame of the scroll area.
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The window takes the keyboard, its bars do not.
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setObjectName(QStringLiteral("client"));
  frames_.setInterval(scroll_glide::frame_interval);
  frames_.setTimerType(Qt::PreciseTimer);
  connect(&frames_, &QTimer::timeout, this, [this] { client_.frame(backend::clock::now()); });
  for (const backend::scroll_bar which : both_bars) watch(which);
}

QScrollBar& FormWindow::bar(backend::scroll_bar which) {
  return which == backend::scroll_bar::horizontal ? *horizontalScrollBar() : *verticalScrollBar();
}

void FormWindow::watch(backend::scroll_bar which) {
  QScrollBar& watched = bar(which);
  watched.setFocusPolicy(Qt::NoFocus);
  watched.installEventFilter(this);
  // An action is announced before the bar's value changes, within the same call, with the
  // slider already where Qt's own step would take it: the core says where it goes instead.
  connect(&watched, &QAbstractSlider::actionTriggered, this, [this, which](int action) {
    const std::optional<backend::bar_gesture> gesture = gesture_of(action);
    if (applying_ || !gesture) return;
    client_.bar_requested(which, {*gesture, bar(which).sliderPosition()}, backend::clock::now());
    // A dragged thumb stays under the pointer; anything else shows where the core put the bar.
    if (*gesture == backend::bar_gesture::drag) return;
    applying_ = true;
    bar(which).setSliderPosition(bars_[index(which)].position);
    applying_ = false;
  });
  connect(&watched, &QAbstractSlider::sliderReleased, this, [this, which] {
    client_.bar_requested(which, {backend::bar_gesture::drop, bar(which).sliderPosition()}, backend::clock::now());
  });
  // Any other change of the value (the bar's menu, a program) is a move to it.
  connect(&watched, &QAbstractSlider::valueChanged, this, [this, which](int value) {
    if (applying_ || bar(which).isSliderDown() || value == bars_[index(which)].position) return;
    client_.bar_requested(which, {backend::bar_gesture::set, value}, backend::clock::now());
  });
}

void FormWindow::set_scroll_bar(backend::scroll_bar which, const backend::scroll_bar_state& state) {
  bars_[index(which)] = state;
  QScrollBar& shown = bar(which);
  applying_ = true;
  shown.setRange(0, std::max(state.extent - state.page, 0));
  shown.setPageStep(std::max(state.page, 0));
  shown.setSingleStep(std::max(state.line_step, 1));
  shown.setValue(state.position);
  const Qt::ScrollBarPolicy policy = state.shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (which == backend::scroll_bar::horizontal && horizontalScrollBarPolicy() != policy)
    setHorizontalScrollBarPolicy(policy);
  if (which == backend::scroll_bar::vertical && verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
  applying_ = false;
}

void FormWindow::report_client() {
  // The whole area inside the window, as if no bar were shown: the core decides the bars, and
  // a bar takes the room of its size hint, as the scroll area lays it out.
  const double ratio = devicePixelRatioF();
  const QSize room = size();
  backend::client_area area;
  area.width = in_device_pixels(room.width(), ratio);
  area.height = in_device_pixels(room.height(), ratio);
  area.horizontal_bar =
      area.height - in_device_pixels(room.height() - horizontalScrollBar()->sizeHint().height(), ratio);
  area.vertical_bar = area.width - in_device_pixels(room.width() - verticalScrollBar()->sizeHint().width(), ratio);
  area.device_pixel_ratio = ratio;
  // The active group's colour: the ring stays the same while another window is active.
  area.highlight = to_argb(palette().color(QPalette::Active, QPalette::Highlight));
  if (reported_once_ && area == reported_) return;
  reported_ = area;
  reported_once_ = true;
  client_.client_changed(area);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  report_client();
}

void FormWindow::report_wheel(const QWheelEvent& event, QPointF at) {
  const double ratio = devicePixelRatioF();
  backend::wheel_event turn;
  turn.keys = to_shift_state(event.modifiers());
  turn.setting = {QApplication::wheelScrollLines(), false};
  turn.x = static_cast<std::int32_t>(std::floor(at.x() * ratio));
  turn.y = static_cast<std::int32_t>(std::floor(at.y() * ratio));
  // Qt counts the tilt wheel positive to the left; a touchpad may turn both at once.
  const QPoint delta = event.angleDelta();
  if (delta.y() != 0) {
    turn.wheel = backend::wheel_kind::vertical;
    turn.amount = delta.y();
    client_.wheel_turned(turn, backend::clock::now());
  }
  if (delta.x() != 0) {
    turn.wheel = backend::wheel_kind::tilt;
    turn.amount = -delta.x();
    client_.wheel_turned(turn, backend::clock::now());
  }
}

void FormWindow::wheelEvent(QWheelEvent* event) {
  report_wheel(*event, viewport()->mapFrom(this, mapFromGlobal(event->globalPosition())));
  event->accept();
}

void FormWindow::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  client_.keyboard_lost();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (client_.key_pressed(to_key_event(*event), backend::clock::now()))
    event->accept();
  else
    event->ignore();
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat() && client_.key_released(to_key_event(*event), backend::clock::now()))
    event->accept();
  else
    event->ignore();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) {
    // The expose paints the first frame; the icon follows it.
    watched->removeEventFilter(this);
    QMetaObject::invokeMethod(
        this, [this] { take_icon(qt_application().window_icon()); }, Qt::QueuedConnection);
    return false;
  }
  if (event->type() == QEvent::Wheel && (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
    // A turn over a bar scrolls as one over the content does, by the core's rules.
    const auto& turn = *static_cast<QWheelEvent*>(event);
    report_wheel(turn, viewport()->mapFrom(this, mapFromGlobal(turn.globalPosition())));
    return true;
  }
  return QAbstractScrollArea::eventFilter(watched, event);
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
  // A hidden window gets its resize event only when it is shown; the core learns the size now.
  report_client();
}

bool FormWindow::event(QEvent* event) {
  const bool handled = QAbstractScrollArea::event(event);
  const QEvent::Type type = event->type();
  // A window manager tells the frame's size only after the window has been mapped; correct
  // the client size once then, and leave later changes (maximising, the user) alone.
  if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) frame_changed();
  // On a screen of another scale the client area has other device pixels; a new palette
  // (the desktop's theme changed) may have another highlight colour.
  if (type == QEvent::ScreenChangeInternal || type == QEvent::PaletteChange) report_client();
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
  QAbstractScrollArea::show();
  frame_changed();
  report_client();
  setFocus(Qt::ActiveWindowFocusReason);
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
}

std::unique_ptr<backend::ImageView> FormWindow::create_image(backend::ImageClient& client, const std::string& name) {
  auto image = std::make_unique<ImageWidget>(client, *viewport());
  image->setObjectName(QString::fromStdString(name));
  return image;
}

}  // namespace platform::qt
