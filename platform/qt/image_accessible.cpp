// What a screen reader sees of an image and its parts (see image_accessible.h).

#include "platform/qt/image_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "platform/qt/image_widget.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: spans 0 to
// 10 and 10 to 20 give 10 < 10, which is false. An empty rectangle overlaps nothing for the same
// reason.
bool overlaps(const rect& a, const rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// One part of an image. It holds no state of its own: every answer is the core's now. It is
// no QObject, so Qt's events name it by its id.
class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // The index is stored unchecked; isValid() compares it with the core's count at each query. The
  // QPointer turns null when the widget is destroyed, so a part that a screen reader still holds
  // does not reach a dead image.
  PartAccessible(ImageWidget& image, std::int32_t index) : image_(&image), index_(index) {}

  // The number of parts can shrink while this object lives: index 2 is valid among three parts and
  // invalid once two remain. The null test has to come first, since the count is asked through the
  // image.
  bool isValid() const override { return image_ && index_ < image_->client().part_count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return image_ ? image_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return image_ ? QAccessible::queryAccessibleInterface(image_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text which) const override {
    if (which != QAccessible::Name || !isValid()) return {};
    return QString::fromStdString(image_->client().part(index_).name);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return isValid() ? image_->on_screen(image_->client().part(index_).area) : QRect(); }
  // The role has no value for a part that is gone, so Button stands in and state() reports the
  // part as invalid.
  QAccessible::Role role() const override {
    return isValid() ? to_accessible_role(image_->client().part(index_).role) : QAccessible::Button;
  }
  QAccessible::State state() const override;

  // The cast matters: the action interface is the second base class, at another address than the
  // object itself, and the caller gets only an untyped pointer.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && isValid()) image_->client().press_part(index_);
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    return action == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
  }

 private:
  QPointer<ImageWidget> image_;
  std::int32_t index_;
};

QAccessible::State PartAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    state.invalid = true;
    return state;
  }
  const backend::part_state part = image_->client().part(index_);
  state.focusable = true;
  // The core's focus flag alone is not enough: a part counts as focused only while its window is
  // the active one, as in focusChild().
  state.focused = part.focused && image_->isActiveWindow();
  state.checkable = part.role != part_role::push_button;
  state.checked = part.checked;
  state.invisible = !image_->window()->isVisible();
  // A part counts as on screen if even one column and row of it lie in the visible area; a part
  // from 0 to 20 is off screen once that area starts at 20.
  state.offscreen = state.invisible || !overlaps(part.area, image_->placement().visible);
  return state;
}

// The image: a graphic whose children are its parts, named as a panel of controls once it has
// any. Qt's cache owns it and drops it with the widget.
class ImageAccessible final : public QAccessibleWidget {
 public:
  explicit ImageAccessible(ImageWidget& image) : QAccessibleWidget(&image, QAccessible::Graphic) {}

  int childCount() const override { return image().client().part_count(); }
  QAccessibleInterface* child(int index) const override { return image().part_accessible(index); }
  // Children are matched by address, which works only as long as part_accessible() returns the
  // same object for the same index.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int index = 0; index < childCount(); ++index)
      if (image().part_accessible(index) == child) return index;
    return -1;
  }
  // The part under the point (x, y) of the screen.
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point goes from the screen to the widget's coordinates and then to the device pixels in
    // which part_at() is asked.
    const QPoint at = image().device_pixel(image().mapFromGlobal(QPointF(x, y)));
    return image().part_accessible(image().client().part_at(at.x(), at.y()));
  }
  QAccessibleInterface* focusChild() const override {
    return image().isActiveWindow() ? image().part_accessible(image().client().focused_part()) : nullptr;
  }
  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name && childCount() > 0) return QString::fromStdString(image().client().parts_name());
    return QAccessibleWidget::text(which);
  }

 private:
  // The cast holds because the constructor accepts nothing but an ImageWidget.
  ImageWidget& image() const { return static_cast<ImageWidget&>(*widget()); }
};

// Null for any other object tells Qt to go on looking for an interface elsewhere.
QAccessibleInterface* image_accessible_factory(const QString&, QObject* object) {
  auto* image = qobject_cast<ImageWidget*>(object);
  return image ? new ImageAccessible(*image) : nullptr;
}

}  // namespace

// The static's initialiser runs on the first call only; the comma expression supplies a value, as
// installFactory() returns none.
void install_image_accessibility() {
  // Once, however often the application starts.
  static const bool installed = (QAccessible::installFactory(image_accessible_factory), true);
  (void)installed;
}

// Each call makes a new object, and the caller has to keep it, one per index, for indexOfChild()
// to recognise it.
QAccessibleInterface* make_part_accessible(ImageWidget& image, std::int32_t index) {
  return new PartAccessible(image, index);
}

}  // namespace platform::qt
