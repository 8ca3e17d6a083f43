#include <gtest/gtest.h>
#include "panelview/panel_geometry.h"
TEST(Smoke, Count) { EXPECT_EQ(panel_geometry::control_count(), 124); }
