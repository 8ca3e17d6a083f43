// The icon's images (see icon_images.h).

#include "platform/qt/icon_images.h"

#include <algorithm>

#include "platform/graphics/icon_rendering.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// The rendering of `size` that `icon` carries as a QImage over its pixels, or a null image.
QImage made_ahead(const icon_picture& icon, std::int32_t size) {
  const auto found = std::find_if(icon.renderings.begin(), icon.renderings.end(), [size](const icon_image& image) {
    return image.size == size && image.pixels.size() == static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  });
  if (found == icon.renderings.end()) return {};
  // 0xAARRGGBB in memory is what Format_ARGB32 means.
  return QImage(reinterpret_cast<const uchar*>(found->pixels.data()), size, size, static_cast<qsizetype>(size) * 4,
                QImage::Format_ARGB32);
}

}  // namespace

std::vector<QImage> icon_images(const icon_picture& icon, std::int32_t largest) {
  std::vector<QImage> images;
  images.push_back(to_qimage(icon));
  for (const std::int32_t size : icon_theme_sizes) {
    if (size <= icon.width || size > largest) continue;
    QImage image = made_ahead(icon, size);
    images.push_back(image.isNull() ? to_qimage(render_icon(icon, size)) : std::move(image));
  }
  return images;
}

}  // namespace platform::qt
