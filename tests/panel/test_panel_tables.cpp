// The control table, the member lists and the group kinds: lookups, range errors, and the
// properties of the data that the press scan and the start-up rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "panelview/Unit1.h"
#include "panelview/panel_geometry.h"
#include "panelview/panel_groups.h"
#include "platform/graphics/bitmap.h"
#include "tests/black_picture.h"

namespace {

using panel_geometry::control_count;
using panel_geometry::control_rec;
using panel_geometry::get_control;
using platform::rect;

// The far edge is left out, as in a canvas fill: control 0's button, 613 to 651, is 38 wide,
// though presses count both edges and so hit 39 columns.
std::int32_t width(const rect& r) { return r.right - r.left; }
std::int32_t height(const rect& r) { return r.bottom - r.top; }

// Whether two rectangles share a point, counting all four edges as inside.
bool intersect_inclusive(const rect& a, const rect& b) {
  // Rectangles that merely touch count as sharing a point, because a press on an edge is inside
  // the button; with < in place of <=, two buttons with a common edge would pass as separate.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::vector<control_rec> all_controls() {
  std::vector<control_rec> controls;
  for (std::int32_t i = 0; i < control_count(); ++i) controls.push_back(get_control(i));
  return controls;
}

TEST(ControlTable, LookupReordersTheStoredRow) {
  struct control_case {
    std::int32_t index;
    rect button;
    rect lamp;
  };
  // The first and last rows are here, and both layouts: control 0 has its lamp to the right of the
  // button (663 > 651), controls 4 and 123 have it above (62 < 100, 331 < 370).
  const control_case cases[] = {
      {0, {613, 69, 651, 82}, {663, 67, 668, 83}},
      {4, {473, 100, 525, 129}, {487, 57, 508, 62}},
      {123, {1106, 370, 1149, 383}, {1113, 320, 1143, 331}},
  };
  for (const control_case& c : cases) {
    SCOPED_TRACE(c.index);
    const control_rec control = get_control(c.index);
    EXPECT_EQ(control.button, c.button);
    EXPECT_EQ(control.lamp, c.lamp);
    EXPECT_EQ(control.group, 0);
    EXPECT_FALSE(control.lit);
  }
}

TEST(ControlTable, IndexOutsideTheTableIsARangeError) {
  // 124 is the first index past the end. The explicit try block, unlike EXPECT_THROW, gives access
  // to the message as well as the type.
  for (const std::int32_t index : {124, 125, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(index);
    try {
      get_control(index);
      ADD_FAILURE() << "no exception";
    } catch (const platform::ERangeError& error) {
      EXPECT_EQ(error.Message(), "Range check error");
    }
  }
}

TEST(ControlTable, RecordsAreFreshWhateverThePanelState) {
  platform::TBitmap picture;
  test_pictures::make_black_picture(picture, 1562, 1037);
  Unit1::start_up(picture.Canvas());
  Unit1::press(500, 110, {});  // lights control 4 of group 1
  // Shows that the live table did change; without it the checks on the fresh record would prove
  // nothing.
  ASSERT_TRUE(Unit1::controls[4].lit);
  const control_rec fresh = get_control(4);
  EXPECT_EQ(fresh.group, 0);
  EXPECT_FALSE(fresh.lit);
  Unit1::finalize();
}

TEST(ControlTable, DataPropertiesHold) {
  const std::vector<control_rec> controls = all_controls();
  ASSERT_EQ(controls.size(), 124u);

  std::int32_t smallest = INT_MAX, largest = INT_MIN, upright = 0, flat = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(i);
    const rect& button = controls[i].button;
    const rect& lamp = controls[i].lamp;
    EXPECT_GE(width(button), 34);
    EXPECT_LE(width(button), 60);
    EXPECT_GE(height(button), 12);
    EXPECT_LE(height(button), 131);
    EXPECT_GE(width(lamp), 5);
    EXPECT_LE(width(lamp), 30);
    EXPECT_GE(height(lamp), 3);
    EXPECT_LE(height(lamp), 18);
    if (lamp.left > button.right) ++upright;
    if (lamp.bottom < button.top) ++flat;
    // Presses count the right edge, so a largest coordinate of 1561 is still the last column of a
    // picture 1562 wide.
    for (const rect& r : {button, lamp}) {
      smallest = std::min({smallest, r.left, r.top});
      largest = std::max({largest, r.right, r.bottom});
    }
    for (std::size_t j = 0; j < controls.size(); ++j) {
      if (j != i) {
        // With no point shared by two buttons, even on an edge, a press matches at most one
        // control and the order of the scan cannot matter.
        EXPECT_FALSE(intersect_inclusive(button, controls[j].button)) << "buttons " << i << " and " << j;
        EXPECT_FALSE(intersect_inclusive(lamp, controls[j].lamp)) << "lamps " << i << " and " << j;
      }
      // Outside the j != i test on purpose: a lamp must also stay clear of its own button, or
      // filling it would paint over the button.
      EXPECT_FALSE(intersect_inclusive(lamp, controls[j].button)) << "lamp " << i << " and button " << j;
    }
  }
  // The two counts add up to 124, the length of the table.
  EXPECT_EQ(upright, 35);
  EXPECT_EQ(flat, 89);
  EXPECT_EQ(smallest, 57);
  EXPECT_EQ(largest, 1561);

  // 58 to 63 are the six widest buttons, in one row.
  std::int32_t narrowest_wide = INT_MAX, widest_other = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const rect& button = controls[i].button;
    if (i >= 58 && i <= 63) {
      narrowest_wide = std::min(narrowest_wide, width(button));
      EXPECT_GE(width(button), 59);
      EXPECT_GE(height(button), 50);
      EXPECT_LE(height(button), 52);
      EXPECT_GE(button.top, 440);
      EXPECT_LE(button.bottom, 492);
    } else {
      widest_other = std::max(widest_other, width(button));
    }
  }
  // Strictly greater, so a limit on width alone can tell these six from the rest.
  EXPECT_GT(narrowest_wide, widest_other);
}

class Groups : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rows must exist before build_groups fills them; high() passes the last index, one less
    // than the length.
    groups.set_length(panel_groups::group_count);
    panel_groups::build_groups(groups, groups.high());
  }
  platform::DynamicArray<Algemeen::integers> groups;
};

TEST_F(Groups, RowsHoldTheMemberLists) {
  // Row 0 stays empty because 0 is the group number of a control that no list names.
  EXPECT_EQ(groups[0].length(), 0);
  EXPECT_EQ(groups[15].length(), 16);
  ASSERT_EQ(groups[20].length(), 1);
  EXPECT_EQ(groups[20][0], 58);
  ASSERT_EQ(groups[19].length(), 2);
  EXPECT_EQ(groups[19][0], 121);  // down
  EXPECT_EQ(groups[19][1], 119);  // up
  const std::vector<std::int32_t> row18(groups[18].begin(), groups[18].end());
  // The order matters, not just the membership: neighbours in this list may be lit together, so
  // 118 and 115 may pair but 118 and 113 may not. Sorting the list would change the pairs.
  EXPECT_EQ(row18, (std::vector<std::int32_t>{117, 118, 115, 116, 113, 114, 110}));
}

TEST_F(Groups, EveryControlHasExactlyOneGroup) {
  std::multiset<std::int32_t> named;
  for (std::int32_t g = 1; g <= 20; ++g)
    for (const std::int32_t m : groups[g]) named.insert(m);
  // The multiset keeps repeats and the set drops them, so equal sizes mean that no control is
  // named twice. With the 20 unnamed ones below, 104 + 20 = 124 accounts for the whole table and
  // leaves no room for a member outside it.
  EXPECT_EQ(named.size(), 104u);
  EXPECT_EQ(std::set<std::int32_t>(named.begin(), named.end()).size(), 104u);

  std::vector<std::int32_t> unnamed;
  for (std::int32_t i = 0; i < control_count(); ++i)
    if (!named.contains(i)) unnamed.push_back(i);
  EXPECT_EQ(unnamed, (std::vector<std::int32_t>{11, 15,  16,  39,  40,  41,  50,  51,  68,  83,
                                                95, 106, 107, 108, 109, 111, 112, 120, 122, 123}));
}

TEST(GroupsBuild, ARowBeyondTheArrayIsARangeErrorBeforeItChanges) {
  // With a highest index of 9, rows 1 to 9 are filled and row 10 is refused untouched.
  platform::DynamicArray<Algemeen::integers> groups;
  // Eleven rows make index 10 valid for the array itself, so the refusal can only come from the
  // highest index passed in.
  groups.set_length(11);
  EXPECT_THROW(panel_groups::build_groups(groups, 9), platform::ERangeError);
  EXPECT_EQ(groups[9].length(), 2);
  EXPECT_EQ(groups[10].length(), 0);

  // An array shorter than the highest index it is given.
  platform::DynamicArray<Algemeen::integers> short_groups;
  // The reverse case: 20 permits every row, and the array's own index check has to throw.
  short_groups.set_length(5);
  EXPECT_THROW(panel_groups::build_groups(short_groups, 20), platform::ERangeError);
}

TEST(GroupKinds, LookupIsChecked) {
  EXPECT_EQ(Unit1::kind_of_group(17), Unit1::kind_inert);
  EXPECT_EQ(Unit1::kind_of_group(20), Unit1::kind_momentary);
  EXPECT_EQ(Unit1::kind_of_group(0), Unit1::kind_toggle);
  for (const std::int32_t group : {21, -1, INT_MAX})
    EXPECT_THROW(Unit1::kind_of_group(group), platform::ERangeError) << group;
}

}  // namespace
