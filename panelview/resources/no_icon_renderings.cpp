// The list of the main icon's renderings in a build that makes none (see
// panelview_icon_renderings.h).

#include "panelview/resources/panelview_icon_renderings.h"

namespace panelview {

std::span<const platform::icon_image> main_icon_renderings() { return {}; }

}  // namespace panelview
