// The widget behind an image (see image_widget.h).

#include "platform/qt/image_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

#include "platform/qt/image_accessible.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// The picture is drawn a band of rows at a time through one small buffer, not through a copy of
// the whole exposed area, which for the first frame would be megabytes of fresh memory and,
// zoomed in, far more. Qt 6.4 draws an image of fewer than 96 rows on the calling thread and
// hands larger ones to its pool.
constexpr int band_rows = 64;

bool is_empty(const platform::rect& r) { return r.left >= r.right || r.top >= r.bottom; }

platform::rect intersection(const platform::rect& a, const platform::rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

ImageWidget::ImageWidget(backend::ImageClient& client, QWidget& viewport) : QWidget(&viewport), client_(client) {
  // paintEvent paints every pixel of the widget, so Qt does not first fill the form's colour
  // behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A finger presses as the core decides, not as the mouse events Qt would make of it.
  setAttribute(Qt::WA_AcceptTouchEvents);
  hide();  // until the core places it
}

ImageWidget::~ImageWidget() { forget_parts(false); }

QRect ImageWidget::covering(const platform::rect& area) const {
  const double ratio = devicePixelRatioF();
  const auto down = [ratio](std::int32_t device) { return static_cast<int>(std::floor(device / ratio)); };
  const auto up = [ratio](std::int32_t device) { return static_cast<int>(std::ceil(device / ratio)); };
  return QRect(QPoint(down(area.left), down(area.top)), QPoint(up(area.right) - 1, up(area.bottom) - 1));
}

QRect ImageWidget::on_screen(const platform::rect& area) const {
  const QRect in_client = covering(area);
  return QRect(parentWidget()->mapToGlobal(in_client.topLeft()), in_client.size());
}

QPoint ImageWidget::device_pixel(QPointF at) const {
  // A window system hands in the pointer on a device pixel, at that pixel divided by the ratio.
  const double ratio = devicePixelRatioF();
  return {static_cast<int>(std::lround((at.x() + x()) * ratio)), static_cast<int>(std::lround((at.y() + y()) * ratio))};
}

void ImageWidget::place(const backend::image_placement& placement) {
  const backend::image_placement before = placement_;
  placement_ = placement;
  if (is_empty(placement.visible)) {
    hide();
    return;
  }
  const QRect area = covering(placement.visible);
  if (area != geometry() || isHidden()) {
    setGeometry(area);
    show();
    update();
    return;
  }
  // The same part of the client area shows another part of the picture: what is on the screen
  // moves along where whole pixels of Qt's are whole device pixels, and the rest is painted.
  const int dx = placement.content.left - before.content.left;
  const int dy = placement.content.top - before.content.top;
  if (dx == 0 && dy == 0) return;
  if (devicePixelRatioF() == 1.0 && std::abs(dx) < width() && std::abs(dy) < height())
    scroll(dx, dy);
  else
    update();
}

void ImageWidget::repaint(const platform::rect& area) { update(covering(area).translated(-pos())); }

void ImageWidget::paintEvent(QPaintEvent* event) {
  const double ratio = devicePixelRatioF();
  QPainter painter(this);
  // Drawn in device pixels of the client area: Qt multiplies by the ratio again, so that one
  // pixel of what is drawn is one device pixel, and the picture is copied as it is rendered.
  painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, -x(), -y()));
  const platform::rect picture = client_.picture_area();
  const QBrush ground = palette().window();
  const auto fill = [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (left < right && top < bottom) painter.fillRect(QRect(left, top, right - left, bottom - top), ground);
  };
  for (const QRect& exposed : event->region()) {
    const QRect in_client = exposed.translated(pos());
    const platform::rect area = intersection({static_cast<std::int32_t>(std::floor(in_client.left() * ratio)),
                                              static_cast<std::int32_t>(std::floor(in_client.top() * ratio)),
                                              static_cast<std::int32_t>(std::ceil((in_client.right() + 1) * ratio)),
                                              static_cast<std::int32_t>(std::ceil((in_client.bottom() + 1) * ratio))},
                                             placement_.visible);
    if (is_empty(area)) continue;
    const platform::rect shown = intersection(area, picture);
    if (is_empty(shown)) {
      fill(area.left, area.top, area.right, area.bottom);
      continue;
    }
    // The form's colour where the picture does not reach: all of an empty image, the part of
    // the image beyond its picture, and the edge that the natural size's shift uncovers.
    fill(area.left, area.top, area.right, shown.top);
    fill(area.left, shown.bottom, area.right, area.bottom);
    fill(area.left, shown.top, shown.left, shown.bottom);
    fill(shown.right, shown.top, area.right, shown.bottom);
    const std::int32_t width = shown.right - shown.left;
    if (band_.width() < width) {
      band_ = QImage(width, band_rows, QImage::Format_RGB32);
      if (band_.isNull()) {  // no memory for it: the form's colour shows instead
        fill(shown.left, shown.top, shown.right, shown.bottom);
        continue;
      }
    }
    for (std::int32_t top = shown.top; top < shown.bottom; top += band_rows) {
      const platform::rect band{shown.left, top, shown.right, std::min(top + band_rows, shown.bottom)};
      client_.render(band, reinterpret_cast<std::uint32_t*>(band_.bits()), band_.bytesPerLine() / 4);
      painter.drawImage(QPoint(band.left, band.top), band_, QRect(0, 0, width, band.bottom - band.top));
    }
  }
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  // Qt sends the second press of a double click as a double-click event, handled below.
  deliver(direction::down, *event, false);
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { deliver(direction::down, *event, true); }

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) { deliver(direction::up, *event, false); }

void ImageWidget::deliver(direction which, QMouseEvent& event, bool double_click) {
  const auto button = to_mouse_button(event.button());
  if (!button) {
    event.ignore();
    return;
  }
  const QPoint at = device_pixel(event.position());
  const backend::pointer_event handed{*button, to_shift_state(event, double_click), at.x(), at.y()};
  if (which == direction::down)
    client_.pointer_down(handed);
  else
    client_.pointer_up(handed);
}

bool ImageWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      // Accepted, so that Qt sends the rest of the touch here and makes no mouse events of it.
      deliver(static_cast<QTouchEvent&>(*event));
      event->accept();
      return true;
    default: return QWidget::event(event);
  }
}

void ImageWidget::deliver(QTouchEvent& event) {
  if (event.type() == QEvent::TouchCancel) {
    // The window system took the touch away: every point that is down ends without a release.
    const std::vector<int> cancelled = std::move(touches_);
    touches_.clear();
    for (const int touch : cancelled) client_.touch_cancelled(touch);
    return;
  }
  for (const QEventPoint& point : event.points()) {
    const int touch = point.id();
    const auto down = std::find(touches_.begin(), touches_.end(), touch);
    if (point.state() == QEventPoint::Pressed && down == touches_.end()) {
      touches_.push_back(touch);
      const QPoint at = device_pixel(point.position());
      client_.touch_down(touch, at.x(), at.y());
    } else if (point.state() == QEventPoint::Released && down != touches_.end()) {
      touches_.erase(down);
      // Wherever it is lifted, even outside the window: Qt keeps the point for this widget.
      const QPoint at = device_pixel(point.position());
      client_.touch_up(touch, at.x(), at.y());
    }
  }
}

QAccessibleInterface* ImageWidget::part_accessible(std::int32_t index) {
  if (index < 0 || index >= client_.part_count()) return nullptr;
  if (part_ids_.size() < static_cast<std::size_t>(client_.part_count()))
    part_ids_.resize(static_cast<std::size_t>(client_.part_count()), 0);
  QAccessible::Id& id = part_ids_[static_cast<std::size_t>(index)];
  if (id == 0) id = QAccessible::registerAccessibleInterface(make_part_accessible(*this, index));
  return QAccessible::accessibleInterface(id);
}

void ImageWidget::forget_parts(bool announce) {
  const std::vector<QAccessible::Id> ids = std::move(part_ids_);
  part_ids_.clear();
  for (const QAccessible::Id id : ids) {
    if (id == 0) continue;
    if (announce) {
      QAccessibleEvent gone(QAccessible::accessibleInterface(id), QAccessible::ObjectDestroyed);
      QAccessible::updateAccessibility(&gone);
    }
    QAccessible::deleteAccessibleInterface(id);
  }
}

void ImageWidget::parts_changed() {
  // A screen reader is told of the old parts going and the new ones coming. The events name a
  // new part by its index, so that its interface is made only when a screen reader listens.
  forget_parts(true);
  for (std::int32_t index = 0; index < client_.part_count(); ++index) {
    QAccessibleEvent made(this, QAccessible::ObjectCreated);
    made.setChild(index);
    QAccessible::updateAccessibility(&made);
  }
}

void ImageWidget::part_state_changed(std::int32_t index) {
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(this, changed);
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

void ImageWidget::part_focused(std::int32_t index) {
  // A part has the focus only while its window is active (image_accessible.h); the focus of
  // another window is not moved.
  if (!isActiveWindow()) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

}  // namespace platform::qt
