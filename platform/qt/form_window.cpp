// The window behind a TForm (see form_window.h).

#include "platform/qt/form_window.h"

#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/qt/image_widget.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

FormWindow::FormWindow()
    : content_(new QWidget),
      horizontal_(*horizontalScrollBar(), [this](int x) { content_->move(x, content_->y()); }),
      vertical_(*verticalScrollBar(), [this](int y) { content_->move(content_->x(), y); }) {
  // The client area starts right at the window's inner edge: no frame of the scroll area.
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  content_->setObjectName(QStringLiteral("client"));
  content_->resize(0, 0);
  setWidget(content_);
}

void FormWindow::fit_content() {
  QSize extent(0, 0);
  for (const QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect area = child->geometry();
    extent = extent.expandedTo(QSize(area.x() + area.width(), area.y() + area.height()));
  }
  content_->resize(extent);
}

void FormWindow::set_name(const std::string& name) { setObjectName(QString::fromStdString(name)); }

void FormWindow::set_caption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void FormWindow::set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  outer_ = QRect(left, top, width, height);
  apply_outer_geometry();
}

QRect FormWindow::fitted_to_screen(QRect outer) const {
  // A window that reaches past the screen's free area (a small screen, a large scale) moves
  // up and left until it fits, and only if that is not enough becomes smaller; scrolling still
  // reaches all of the picture. One that fits stays exactly where it was designed.
  const QScreen* on = screen();
  if (!on) return outer;
  const QRect free = on->availableGeometry();
  outer.setWidth(std::min(outer.width(), free.width()));
  outer.setHeight(std::min(outer.height(), free.height()));
  if (outer.right() > free.right()) outer.moveRight(free.right());
  if (outer.bottom() > free.bottom()) outer.moveBottom(free.bottom());
  return outer;
}

void FormWindow::apply_outer_geometry() {
  const QWindow* handle = windowHandle();
  applied_margins_ = handle ? handle->frameMargins() : QMargins();
  const QRect outer = fitted_to_screen(outer_);
  // move() places the frame's corner; resize() sets the client size inside the frame.
  move(outer.topLeft());
  resize(std::max(outer.width() - applied_margins_.left() - applied_margins_.right(), 1),
         std::max(outer.height() - applied_margins_.top() - applied_margins_.bottom(), 1));
}

void FormWindow::scrollContentsBy(int dx, int dy) {
  // The content is never smaller than needed to start at the origin (it is aligned top-left),
  // so its place is always minus the bars' values.
  if (dx != 0) horizontal_.follow(horizontalScrollBar()->value(), content_->x());
  if (dy != 0) vertical_.follow(verticalScrollBar()->value(), content_->y());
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
  QScrollArea::show();
  frame_changed();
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

void FormWindow::set_font(const TFont& font) {
  setFont(to_qfont(font));
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, to_qcolor(font.Color));
  setPalette(palette);
}

QScrollBar& FormWindow::bar(backend::scroll_bar which) {
  return which == backend::scroll_bar::horizontal ? *horizontalScrollBar() : *verticalScrollBar();
}

void FormWindow::set_smooth(backend::scroll_bar which, bool smooth) {
  (which == backend::scroll_bar::horizontal ? horizontal_ : vertical_).set_enabled(smooth);
}

void FormWindow::set_tracking(backend::scroll_bar which, bool tracking) { bar(which).setTracking(tracking); }

std::unique_ptr<backend::ImageView> FormWindow::create_image(backend::ImageClient& client, const std::string& name) {
  auto image = std::make_unique<ImageWidget>(client, *this);
  image->setObjectName(QString::fromStdString(name));
  image->show();
  return image;
}

}  // namespace platform::qt
