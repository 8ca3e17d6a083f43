#pragma once
// The program's icon as the images that a Qt window icon is made of: the drawing at its own
// size and, for docks and task switchers on dense screens, its larger renderings, so that
// nothing has to blow up 32 pixels.

#include <cstdint>
#include <vector>

#include <QImage>

#include "platform/core/icon.h"

namespace platform::qt {

// The images of `icon` up to `largest` pixels (the drawing's own size in any case), the
// drawing's own size first. A rendering that the icon carries made ahead is used where it
// lies, without a copy (the icon's data outlives the images); the other sizes are rendered
// here.
std::vector<QImage> icon_images(const icon_picture& icon, std::int32_t largest);

}  // namespace platform::qt
