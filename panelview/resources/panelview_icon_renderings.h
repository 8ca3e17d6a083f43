#pragma once
// The main icon's renderings at the sizes larger than its drawing, made at build time by
// tools/make_icon_images, for the window system to take as they are. A build that makes none
// (the Windows build, whose icons are resources) has an empty list.

#include <span>

#include "platform/core/icon.h"

namespace panelview {

std::span<const platform::icon_image> main_icon_renderings();

}  // namespace panelview
