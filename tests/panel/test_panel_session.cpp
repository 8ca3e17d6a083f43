// A long seeded session of presses and releases anywhere on and off the picture, with and
// without Shift, checked after every event against what must always hold of the panel: the
// lit members each kind of group may have, the counter and its lamps, lamps that show their
// flag, and fills that never leave the lamps; now and then the whole picture against one
// painted from the lit flags alone.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "panel_fixture.h"
#include "panelview/panel_groups.h"

namespace {

using panel_test::lamp_look;
using platform::rect;
using enum platform::TShiftStateItem;

// The control whose button holds (x, y), all edges inside, or -1.
std::int32_t control_at(std::int32_t x, std::int32_t y) {
  for (std::int32_t i = 0; i < Unit1::controls.length(); ++i)
    if (Unit1::point_in_rect(Unit1::controls[i].button, x, y)) return i;
  return -1;
}

std::vector<std::int32_t> lit_members(std::int32_t group) {
  std::vector<std::int32_t> lit;
  for (const std::int32_t m : Unit1::groups[group])
    if (Unit1::controls[m].lit) lit.push_back(m);
  return lit;
}

bool list_neighbours(std::int32_t a, std::int32_t b) {
  const auto& row = panel_groups::members_18;
  for (std::size_t p = 1; p < row.size(); ++p)
    if ((row[p] == a && row[p - 1] == b) || (row[p] == b && row[p - 1] == a)) return true;
  return false;
}

class PanelSession : public panel_test::PanelTest {
 protected:
  // The picture as it must look: the start-up marks, and each lamp red when lit, white when
  // unlit but painted once, and untouched otherwise.
  void expect_whole_picture(const std::vector<bool>& painted) {
    platform::TBitmap expected;
    test_pictures::make_black_picture(expected, picture_width, picture_height);
    platform::TCanvas& canvas = expected.Canvas();
    canvas.Brush.Color = panel_test::background;
    canvas.FillRect({0, 0, picture_width, picture_height});
    canvas.Brush.Color = platform::clGray;
    for (std::int32_t i = 0; i < 124; ++i)
      if (i < 58 || i > 63) canvas.FillRect(Unit1::controls[i].button);
    for (std::int32_t i = 0; i < 124; ++i) {
      if (!painted[i]) continue;
      canvas.Brush.Color = Unit1::controls[i].lit ? platform::clRed : platform::clWhite;
      canvas.FillRect(Unit1::controls[i].lamp);
    }
    for (std::int32_t y = 0; y < picture_height; ++y)
      ASSERT_EQ(std::memcmp(expected.ScanLine(y), picture.ScanLine(y), picture.BytesPerLine()), 0) << "row " << y;
  }
};

TEST_F(PanelSession, RandomPressesAndReleasesKeepTheInvariants) {
  std::mt19937 random(20261222);
  const auto chance = [&random](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  const auto between = [&random](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };

  std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>, std::int32_t> lamp_owner;
  for (std::int32_t i = 0; i < 124; ++i) {
    const rect& lamp = Unit1::controls[i].lamp;
    lamp_owner[{lamp.left, lamp.top, lamp.right, lamp.bottom}] = i;
  }
  std::vector<bool> painted(124, false), group_pressed(21, false);
  std::int32_t burst_control = 0, burst_left = 0;

  for (int event = 0; event < 30000; ++event) {
    // Mostly somewhere on a button, edges included, now and then in a run on the counter so
    // that it reaches its limits; otherwise anywhere, off the picture too.
    if (burst_left == 0 && chance(1)) {
      burst_control = chance(50) ? 119 : 121;
      burst_left = between(5, 15);
    }
    std::int32_t x, y;
    if (burst_left > 0) {
      --burst_left;
      std::tie(x, y) = centre(burst_control);
    } else if (chance(75)) {
      const rect& button = Unit1::controls[between(0, 123)].button;
      x = between(button.left, button.right);
      y = between(button.top, button.bottom);
    } else {
      x = between(-80, 1650);
      y = between(-80, 1120);
    }
    platform::TShiftState shift;
    if (chance(35)) shift.include(ssShift);
    if (chance(15)) shift.include(ssCtrl);
    if (chance(10)) shift.include(ssDouble);
    const bool is_press = burst_left > 0 || chance(55);
    const std::int32_t hit = control_at(x, y);
    std::vector<bool> lit_before;
    for (const auto& control : Unit1::controls) lit_before.push_back(control.lit);

    fills.clear();
    if (is_press) {
      Unit1::press(x, y, shift);
    } else {
      Unit1::release(x, y, shift);
    }
    SCOPED_TRACE(testing::Message() << "event " << event << (is_press ? " press " : " release ") << x << "," << y
                                    << " on " << hit << (shift.contains(ssShift) ? " with Shift" : ""));

    // Every fill is exactly one lamp.
    for (const rect& area : fills) {
      const auto owner = lamp_owner.find({area.left, area.top, area.right, area.bottom});
      ASSERT_NE(owner, lamp_owner.end()) << "a fill outside the lamps";
      painted[owner->second] = true;
    }
    if (hit < 0 || (!is_press && shift.contains(ssShift))) {
      ASSERT_TRUE(fills.empty());
    }

    const std::int32_t group = hit >= 0 ? Unit1::controls[hit].group : -1;
    if (is_press && group >= 0) group_pressed[group] = true;

    // Lamps whose flag changed or that were filled show their flag.
    for (std::int32_t i = 0; i < 124; ++i) {
      const bool filled = std::find(fills.begin(), fills.end(), Unit1::controls[i].lamp) != fills.end();
      if (filled || lit_before[i] != Unit1::controls[i].lit) {
        ASSERT_EQ(lamp_of(i), Unit1::controls[i].lit ? lamp_look::red : lamp_look::white) << "lamp " << i;
      }
    }

    for (std::int32_t g = 1; g <= 20; ++g) {
      const std::vector<std::int32_t> lit = lit_members(g);
      switch (Unit1::kind_of_group(g)) {
        case Unit1::kind_exclusive: ASSERT_EQ(lit.size(), group_pressed[g] ? 1u : 0u) << "group " << g; break;
        case Unit1::kind_exclusive_release: ASSERT_LE(lit.size(), 1u) << "group " << g; break;
        case Unit1::kind_coupled:
          ASSERT_LE(lit.size(), 2u);
          if (lit.size() == 2) {
            ASSERT_TRUE(list_neighbours(lit[0], lit[1])) << lit[0] << " and " << lit[1];
          }
          break;
        case Unit1::kind_inert: ASSERT_TRUE(lit.empty()); break;
        default: break;
      }
    }
    if (is_press && group == 18) {
      ASSERT_TRUE(Unit1::controls[hit].lit);
      if (!shift.contains(ssShift)) {
        ASSERT_EQ(lit_members(18).size(), 1u);
      }
    }
    // The momentary control is lit by a press and put out only by a plain release over it.
    if (hit == 58) {
      ASSERT_EQ(Unit1::controls[58].lit, is_press || (lit_before[58] && shift.contains(ssShift)));
    }

    ASSERT_GE(Unit1::step_counter, -6);
    ASSERT_LE(Unit1::step_counter, 6);
    ASSERT_EQ(Unit1::controls[119].lit, Unit1::step_counter > 0);
    ASSERT_EQ(Unit1::controls[121].lit, Unit1::step_counter < 0);

    if (event % 5000 == 4999) expect_whole_picture(painted);
  }
  expect_whole_picture(painted);
}

}  // namespace
