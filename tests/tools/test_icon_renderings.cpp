// The window icon's renderings that the build writes as constant data: one for each size of
// the desktop theme above the drawing's, each the core's rendering of the drawing to the pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "panelview/resources/panelview_icon.h"
#include "panelview/resources/panelview_icon_renderings.h"
#include "platform/graphics/icon_rendering.h"

namespace {

TEST(IconRenderings, AreTheCoreRenderingsOfTheDrawingAtTheLargerThemeSizes) {
  const platform::icon_picture drawing = panelview::main_icon.picture();
  std::vector<std::int32_t> expected_sizes;
  for (const std::int32_t size : platform::icon_theme_sizes)
    if (size > drawing.width) expected_sizes.push_back(size);
  std::vector<std::int32_t> sizes;
  for (const platform::icon_image& image : panelview::main_icon_renderings()) {
    sizes.push_back(image.size);
    SCOPED_TRACE(image.size);
    const platform::icon_rendering rendering = platform::render_icon(drawing, image.size);
    ASSERT_EQ(image.pixels.size(), rendering.pixels.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      const platform::rgba& p = rendering.pixels[i];
      const std::uint32_t argb = std::uint32_t{p.alpha} << 24 | std::uint32_t{p.red} << 16 |
                                 std::uint32_t{p.green} << 8 | std::uint32_t{p.blue};
      ASSERT_EQ(image.pixels[i], argb) << "pixel " << i;
    }
  }
  EXPECT_EQ(sizes, expected_sizes);
}

}  // namespace
