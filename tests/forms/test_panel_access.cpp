// The panel's controls as the keyboard and screen readers reach them: the order in which Tab
// goes through the panel's sections, every control in exactly one, each group whole; the names
// made from the group table; the role by each section's kind; and nothing before the panel has
// started.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "panelview/Unit1.h"
#include "panelview/panel_access.h"
#include "panelview/panel_groups.h"
#include "platform/graphics/bitmap.h"
#include "tests/black_picture.h"

namespace {

using panel_access::tab_order;

class PanelAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    test_pictures::make_black_picture(picture_, 1562, 1037);
    Unit1::start_up(picture_.Canvas());
  }
  void TearDown() override { Unit1::finalize(); }

  platform::TBitmap picture_;
};

// The order is the panel's rows from the top, each from the left, a block's upper row before its
// lower one; a change to it is a change of what users meet, made here on purpose.
TEST(TabOrder, GoesThroughThePanelsRowsAsTheyRead) {
  // Each stop as its group, or as "c" and the stand-alone button's number.
  const std::vector<std::string> expected = {
      "c16", "c15", "c11",  "c40",  "c41",  "c39",  "g1",   "g2",  "g3",   "g4",   "g5",   "g6",  "g7",  "g8",
      "g9",  "g10", "c51",  "c50",  "c68",  "g11",  "g12",  "g13", "c123", "g20",  "g14",  "c83", "c95", "g15",
      "g16", "g17", "c112", "c106", "c107", "c108", "c109", "g18", "c111", "c122", "c120", "g19"};
  std::vector<std::string> stops;
  for (const panel_access::tab_stop& stop : tab_order) {
    std::string name = std::to_string(stop.group == 0 ? stop.control : stop.group);
    name.insert(name.begin(), stop.group == 0 ? 'c' : 'g');
    stops.push_back(name);
  }
  EXPECT_EQ(stops, expected);
}

TEST_F(PanelAccess, EveryControlIsInExactlyOneSectionAndEachGroupIsOneSection) {
  const platform::image_parts parts = panel_access::panel_parts();
  ASSERT_EQ(parts.parts.size(), 124u);
  ASSERT_EQ(parts.sections.size(), tab_order.size());
  std::set<std::int32_t> seen;
  for (std::size_t stop = 0; stop < parts.sections.size(); ++stop) {
    const std::vector<std::int32_t>& section = parts.sections[stop];
    ASSERT_FALSE(section.empty()) << stop;
    const std::int32_t group = Unit1::controls[section.front()].group;
    EXPECT_EQ(group, tab_order[stop].group) << stop;
    for (const std::int32_t control : section) {
      EXPECT_TRUE(seen.insert(control).second) << "control " << control << " is in two sections";
      EXPECT_EQ(Unit1::controls[control].group, group) << "control " << control;
      EXPECT_EQ(parts.parts[static_cast<std::size_t>(control)].area, Unit1::controls[control].button);
    }
    // A group's section holds all of its members; a stand-alone button is a section alone.
    const std::size_t members = group == 0 ? 1u : static_cast<std::size_t>(Unit1::groups[group].length());
    EXPECT_EQ(section.size(), members) << "section " << stop;
  }
  EXPECT_EQ(seen.size(), 124u);
}

TEST_F(PanelAccess, NamesSayWhereAControlIsAndRolesWhatItDoes) {
  const platform::image_parts parts = panel_access::panel_parts();
  struct name_case {
    std::int32_t control;
    const char* name;
    platform::part_role role;
  };
  using platform::part_role;
  const name_case cases[] = {
      {16, "On/off button 1", part_role::check_box},
      {120, "On/off button 20", part_role::check_box},
      {4, "Selector 1, button 1 of 4", part_role::radio_button},
      {33, "Selector 1, button 4 of 4", part_role::radio_button},
      {53, "Selector 9, button 1 of 2", part_role::radio_button},  // may be put out again
      {91, "Selector 15, button 16 of 16", part_role::radio_button},
      {96, "Selector 16, button 5 of 5", part_role::radio_button},
      {117, "Coupled selector, button 1 of 7", part_role::radio_button},
      {58, "Momentary button", part_role::push_button},
      {121, "Counter, down", part_role::push_button},
      {119, "Counter, up", part_role::push_button},
      {97, "Unlit row, button 9 of 9", part_role::push_button},
  };
  for (const name_case& c : cases) {
    const platform::image_part& part = parts.parts[static_cast<std::size_t>(c.control)];
    EXPECT_EQ(part.name, c.name) << "control " << c.control;
    EXPECT_EQ(part.role, c.role) << "control " << c.control;
  }
  std::set<std::string> names;
  for (const platform::image_part& part : parts.parts) EXPECT_TRUE(names.insert(part.name).second) << part.name;
  // The state is the lamp's: lit or not.
  EXPECT_FALSE(parts.checked(4));
  Unit1::press(499, 114, {});
  EXPECT_TRUE(parts.checked(4));
}

TEST(PanelAccessBeforeStart, NothingIsReachableBeforeThePanelStarted) {
  const platform::image_parts parts = panel_access::panel_parts();
  EXPECT_TRUE(parts.parts.empty());
  EXPECT_TRUE(parts.sections.empty());
}

}  // namespace
