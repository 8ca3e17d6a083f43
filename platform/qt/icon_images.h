#pragma once
// The program's icon as the images that a Qt window icon is made of: the drawing at its own
// size and, for docks and task switchers on dense screens, its larger renderings, so that
// nothing has to blow up 32 pixels. They are rendered on a thread of their own while the
// program starts: nothing waits for them until the first window is shown.

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QThread>

#include "platform/core/icon.h"

namespace platform::qt {

// The images of `icon`, the drawing's own size first.
std::vector<QImage> icon_images(const icon_picture& icon);

// icon_images of one icon, made in the background.
class IconImages {
 public:
  IconImages() = default;
  IconImages(const IconImages&) = delete;
  IconImages& operator=(const IconImages&) = delete;
  ~IconImages() { wait(); }

  // Starts rendering `icon`, whose data must outlive the rendering.
  void render(const icon_picture& icon);
  // Waits for the rendering and hands its images over: empty when nothing was to be rendered
  // since the last take. Renders here when no thread could be started; what the rendering
  // threw (std::bad_alloc) is thrown here.
  std::vector<QImage> take();
  // Waits for the rendering thread, if one runs, and drops what it made.
  void wait();

 private:
  // Waits for the rendering thread, if one runs.
  void join();

  std::optional<icon_picture> picture_;  // the icon still to be taken
  // Set by the rendering thread, read once it has ended.
  std::vector<QImage> images_;
  bool rendered_ = false;
  std::exception_ptr failure_;
  std::unique_ptr<QThread> thread_;
};

}  // namespace platform::qt
