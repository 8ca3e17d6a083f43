// The start-up marks and the button rules, checked through the lit flags and the pixels that
// the rules paint on a real 1562 x 1037 picture.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "panel_fixture.h"

namespace {

using panel_test::lamp_look;
using panel_test::PanelTest;
using platform::TShiftState;
using enum platform::TShiftStateItem;

// The fixture's SetUp has already run the start-up, so the test only reads back what that left. It
// samples two opposite corners of each button and the pixels just past its right and bottom edges,
// not the whole area.
TEST_F(PanelTest, StartUpMarksEveryButtonButTheSixWidestGrey) {
  for (std::int32_t i = 0; i < Unit1::controls.length(); ++i) {
    SCOPED_TRACE(i);
    const platform::rect& button = Unit1::controls[i].button;
    // The six are picked by index, 58 to 63, not by measuring their width, so renumbering the
    // controls table means changing this range.
    const bool unmarked = i >= 58 && i <= 63;
    EXPECT_EQ(picture.Pixel(button.left, button.top), unmarked ? panel_test::background_rgb : panel_test::grey);
    EXPECT_EQ(picture.Pixel(button.right - 1, button.bottom - 1),
              unmarked ? panel_test::background_rgb : panel_test::grey);
    // The fill leaves out the right column and the bottom row.
    EXPECT_EQ(picture.Pixel(button.right, button.top), panel_test::background_rgb);
    EXPECT_EQ(picture.Pixel(button.left, button.bottom), panel_test::background_rgb);
    // The marks go on the buttons alone: a lamp keeps the picture's own pixels until a rule first
    // paints it.
    EXPECT_EQ(lamp_of(i), lamp_look::pristine);
    EXPECT_FALSE(Unit1::controls[i].lit);
  }
  EXPECT_EQ(Unit1::step_counter, 0);
}

TEST_F(PanelTest, StartUpAssignsTheGroups) {
  const std::pair<std::int32_t, std::int32_t> control_group[] = {{120, 0}, {119, 19}, {58, 20},
                                                                 {97, 17}, {4, 1},    {91, 15}};
  for (const auto& [control, group] : control_group) EXPECT_EQ(Unit1::controls[control].group, group) << control;
}

TEST_F(PanelTest, HitTestCountsAllFourEdges) {
  // Control 120 toggles, so a hit shows as a lit flag.
  const platform::rect b = Unit1::controls[120].button;
  // Each edge case moves one coordinate and keeps the other at the centre, so a failing row points
  // to a single edge.
  const std::int32_t cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  struct hit_case {
    const char* name;
    std::int32_t x, y;
    bool hits;
  };
  // Hits include the right and bottom edges although fills stop short of them: for a button from
  // 10 to 20, x = 20 is a hit while the last painted column is 19.
  const hit_case cases[] = {
      {"left edge", b.left, cy, true},
      {"one left of it", b.left - 1, cy, false},
      {"right edge", b.right, cy, true},
      {"one right of it", b.right + 1, cy, false},
      {"top edge", cx, b.top, true},
      {"one above it", cx, b.top - 1, false},
      {"bottom edge", cx, b.bottom, true},
      {"one below it", cx, b.bottom + 1, false},
      {"bottom-right corner", b.right, b.bottom, true},
      {"diagonally beyond", b.right + 1, b.bottom + 1, false},
  };
  for (const hit_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset a second hit would toggle the lamp off again and read as a miss. The
    // fills are cleared for the same reason, to count this press alone.
    Unit1::controls[120].lit = false;
    fills.clear();
    Unit1::press(c.x, c.y, {});
    EXPECT_EQ(Unit1::controls[120].lit, c.hits);
    EXPECT_EQ(fills.size(), c.hits ? 1u : 0u);
  }
}

TEST_F(PanelTest, LampFillLeavesOutTheRightColumnAndBottomRow) {
  press(120);
  const platform::rect lamp = Unit1::controls[120].lamp;
  EXPECT_EQ(lamp_of(120), lamp_look::red);
  EXPECT_EQ(picture.Pixel(lamp.right - 1, lamp.bottom - 1), panel_test::red);
  EXPECT_EQ(picture.Pixel(lamp.right, lamp.top), panel_test::background_rgb);
  EXPECT_EQ(picture.Pixel(lamp.left, lamp.bottom), panel_test::background_rgb);
  EXPECT_EQ(picture.Pixel(lamp.left - 1, lamp.top), panel_test::background_rgb);
  EXPECT_EQ(picture.Pixel(lamp.left, lamp.top - 1), panel_test::background_rgb);
  ASSERT_EQ(fills.size(), 1u);
  // The reported rectangle is the lamp's own, with right and bottom exclusive, not one cut back to
  // the last painted pixel.
  EXPECT_EQ(fills[0], lamp);
}

TEST_F(PanelTest, PressOnNoButtonChangesAndPaintsNothing) {
  // These include the picture's first and last pixel, negative positions and values near the
  // 32-bit limit, where adding two coordinates would overflow.
  const std::pair<std::int32_t, std::int32_t> points[] = {
      {0, 0},   {1561, 1036}, {-1, -1}, {-100000, 50}, {2000000000, 2000000000}, {526, 110} /* between 4 and 5 */,
      {497, 60} /* on a lamp */};
  for (const auto& [x, y] : points) {
    Unit1::press(x, y, {ssShift});
    // The release is without Shift because that is the kind that can put a momentary lamp out.
    Unit1::release(x, y, {});
  }
  EXPECT_TRUE(fills.empty());
  for (const auto& control : Unit1::controls) EXPECT_FALSE(control.lit);
}

// A scenario is a row of steps, then the lit flag and lamp each named control must show.
// Steps: "p4" press over 4, "s115" Shift-press, "c115" press with Ctrl and Alt but no Shift,
// "r58" release over 58, "R58" release with Shift, "C58" release with Ctrl, "o" release
// outside the picture. Expectations: "32R" lit with a red lamp, "4W" unlit with a white lamp,
// "5-" unlit with the picture's own pixels.
struct scenario_case {
  const char* name;
  const char* steps;
  const char* expect;
  // Compared after every row, so a row that leaves it at 0 also checks that its steps do not touch
  // the counter.
  std::int32_t counter = 0;
};

// The fixture base gives each row a newly started panel, so no lamp or count carries over from one
// row to the next.
class PanelScenario : public PanelTest, public ::testing::WithParamInterface<scenario_case> {};

TEST_P(PanelScenario, LeavesTheLampsAsExpected) {
  std::istringstream steps(GetParam().steps);
  for (std::string step; steps >> step;) {
    // "s115" gives 115. "o" carries no number, and its -1 is never used as an index.
    const std::int32_t control = step.size() > 1 ? std::stoi(step.substr(1)) : -1;
    switch (step[0]) {
      case 'p': press(control); break;
      case 's': press(control, {ssShift}); break;
      case 'c': press(control, {ssCtrl, ssAlt}); break;
      case 'r': release(control); break;
      case 'R': release(control, {ssShift}); break;
      case 'C': release(control, {ssCtrl}); break;
      case 'o': Unit1::release(-40, 2000, {ssLeft}); break;
      // FAIL returns from the test body, so a mistyped step ends the row before any expectation is
      // compared.
      default: FAIL() << "unknown step " << step;
    }
  }
  std::istringstream expect(GetParam().expect);
  for (std::string item; expect >> item;) {
    // stoi stops at the first character that is not a digit, so "32R" gives 32 and the last
    // character gives the look.
    const std::int32_t control = std::stoi(item);
    const char look = item.back();
    SCOPED_TRACE(item);
    // W and - both mean unlit. They differ only in the pixels: W needs a rule to have painted the
    // lamp white, - needs it never painted.
    EXPECT_EQ(Unit1::controls[control].lit, look == 'R');
    EXPECT_EQ(lamp_of(control), look == 'R' ? lamp_look::red : look == 'W' ? lamp_look::white : lamp_look::pristine);
  }
  EXPECT_EQ(Unit1::step_counter, GetParam().counter);
}

// Coupled neighbours do not follow the numbers: 118 and 115 are neighbours, as are 115 and 116,
// but 118 and 116 are not, so Shift on 116 drops 118. The counter is held between -6 and 6: eight
// presses of 119 give 6, six of 121 then give 0 with both lamps white, and a seventh gives -1 and
// lights 121. A momentary lamp goes out on a release over its own button without Shift, even when
// an earlier release had left it lit.
const scenario_case scenarios[] = {
    {"exclusive_moves_the_light", "p4 p32", "4W 5W 32R 33W"},
    {"exclusive_lit_press_keeps_it", "p4 p32 p32", "4W 32R"},
    {"exclusive_release_puts_out", "p53 p53", "53W 52W"},
    {"exclusive_release_switches", "p53 p52", "53W 52R"},
    {"coupled_shift_keeps_neighbour", "p118 s115", "117W 118R 115R 116W"},
    {"coupled_drops_the_far_neighbour", "p118 s115 s116", "118W 115R 116R"},
    {"coupled_plain_press_leaves_one", "p118 s115 s116 p113", "118W 115W 116W 113R 114W 110W"},
    {"coupled_list_end_is_no_neighbour", "p117 s110", "117W 110R"},
    {"coupled_ctrl_alt_is_plain", "p118 c115", "118W 115R"},
    {"coupled_shift_relights_itself", "p118 s118", "118R 115W"},
    {"coupled_shift_first_press", "s114", "113W 114R 110W"},
    {"counter_stops_at_six", "p119 p119 p119 p119 p119 p119 p119 p119", "119R 121W", 6},
    {"counter_back_to_zero", "p119 p119 p119 p119 p119 p119 p119 p119 p121 p121 p121 p121 p121 p121", "119W 121W", 0},
    {"counter_below_zero", "p119 p119 p119 p119 p119 p119 p119 p119 p121 p121 p121 p121 p121 p121 p121", "119W 121R",
     -1},
    {"counter_stops_at_minus_six", "p121 p121 p121 p121 p121 p121 p121 p121 p121", "121R 119W", -6},
    {"momentary_plain_release_puts_out", "p58 r58", "58W"},
    {"momentary_shift_release_keeps", "p58 R58", "58R"},
    {"momentary_release_outside_keeps", "p58 o", "58R"},
    {"momentary_release_elsewhere_keeps", "p58 r120", "58R 120-"},
    {"momentary_ctrl_release_puts_out", "p58 C58", "58W"},
    {"momentary_press_again_keeps", "p58 p58", "58R"},
    {"momentary_later_plain_release", "p58 R58 o r58", "58W"},
    {"inert_never_lights", "p97 s103 p99", "97W 103W 99W 98-"},
    {"toggle_on_and_off", "p120 p120", "120W"},
    {"toggle_ignores_shift", "s120", "120R"},
    {"groups_are_independent", "p4 p0 p53 p120", "4R 32W 0R 17W 53R 52W 120R 11-"},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, PanelScenario, ::testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, AWrongGroupNumberIsARangeError) {
  // One above the 20 that control 58 has. The button stays where it was, so the press still hits
  // and reaches the group lookup.
  Unit1::controls[120].group = 21;
  const auto [x, y] = centre(120);
  EXPECT_THROW(Unit1::press(x, y, {}), platform::ERangeError);
  EXPECT_THROW(Unit1::release(x, y, {}), platform::ERangeError);
}

TEST(PanelLifecycle, NothingHappensBeforeStartUpOrAfterFinalize) {
  // Gives the same unstarted state whatever ran before. The point used below lies on control 4
  // once the panel is started, so only the empty table makes it a miss.
  Unit1::finalize();
  Unit1::press(500, 110, {});
  Unit1::release(500, 110, {});
  EXPECT_EQ(Unit1::controls.length(), 0);
  EXPECT_EQ(Unit1::groups.length(), 0);
}

TEST(PanelLifecycle, APictureSmallerThanTheTableIsNeverWrittenOutside) {
  platform::TBitmap small;
  test_pictures::make_black_picture(small, 600, 120);
  std::vector<platform::rect> fills;
  small.Canvas().OnChange = [&fills](const platform::rect& area) { fills.push_back(area); };
  Unit1::start_up(small.Canvas());
  // Right and bottom are exclusive, so 600 and 120 themselves are still inside.
  for (const auto& area : fills) {
    EXPECT_GE(area.left, 0);
    EXPECT_GE(area.top, 0);
    EXPECT_LE(area.right, 600);
    EXPECT_LE(area.bottom, 120);
  }
  fills.clear();
  Unit1::press(1190, 1020, {});  // control 119 counts up: both its lamps lie outside this picture
  // The count moves even though nothing can be painted: the rule's state does not depend on its
  // lamps being visible.
  EXPECT_EQ(Unit1::step_counter, 1);
  EXPECT_TRUE(fills.empty());
  Unit1::press(500, 110, {});  // control 4: its lamp is inside
  // Of the four members put out only 4 and 5 have their lamps inside; then 4 is lit.
  EXPECT_EQ(fills.size(), 3u);
  // A plain TEST has no TearDown, so the panel is ended here, while the bitmap it paints on still
  // exists.
  Unit1::finalize();
}

}  // namespace
