// The icon's images (see icon_images.h).

#include "platform/qt/icon_images.h"

#include <utility>

#include "platform/graphics/icon_rendering.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// The renderings allocate on the heap; the thread itself needs little stack.
constexpr qsizetype rendering_stack = 256 * 1024;

}  // namespace

std::vector<QImage> icon_images(const icon_picture& icon) {
  std::vector<QImage> images;
  images.push_back(to_qimage(icon));
  for (const std::int32_t size : icon_theme_sizes)
    if (size > icon.width) images.push_back(to_qimage(render_icon(icon, size)));
  return images;
}

void IconImages::render(const icon_picture& icon) {
  join();  // an earlier icon's rendering, now of no use
  picture_ = icon;
  images_.clear();
  rendered_ = false;
  failure_ = nullptr;
  thread_.reset(QThread::create([this] {
    try {
      images_ = icon_images(*picture_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    rendered_ = true;
  }));
  thread_->setStackSize(rendering_stack);
  thread_->start();
}

void IconImages::join() {
  if (!thread_) return;
  thread_->wait();
  thread_.reset();
}

void IconImages::wait() {
  join();
  picture_.reset();
  images_.clear();
}

std::vector<QImage> IconImages::take() {
  join();
  if (!picture_) return {};
  const icon_picture icon = *std::exchange(picture_, std::nullopt);
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  // A thread that could not be started rendered nothing.
  if (!rendered_) return icon_images(icon);
  return std::exchange(images_, {});
}

}  // namespace platform::qt
