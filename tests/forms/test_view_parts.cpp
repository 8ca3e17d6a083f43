// The parts of an image on the headless backend: where Tab, Shift+Tab, the arrows, Home and
// End take the keyboard's focus; Space and Enter as a press and a release at the focused
// part's middle with the keys of their moment; the focus ring over the picture, never in it;
// the view following the focus; what a screen reader is told and may do; and which touch
// presses. Every way ends in the image's own handlers, as a click does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/part_navigation.h"
#include "platform/headless/headless.h"
#include "tests/black_picture.h"
#include "tests/forms/parts_form.h"

namespace {

using platform::TShiftState;
using platform::backend::key;
using platform::backend::scroll_bar;
namespace headless = platform::headless;

using parts_test::handler_call;
using parts_test::six_parts;
using parts_test::TPartsForm;

class Parts : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    headless::application().reset();
    make_form();
  }
  void TearDown() override {
    form_.reset();
    platform::Application->FreeForms();
  }
  // A new form, on the screen as the backend has it now, with a black picture and six parts.
  void make_form() {
    form_.reset();
    form_ = std::make_unique<TPartsForm>();
    form_->Create();
    test_pictures::make_black_picture(form_->Image1->Picture().Bitmap(), 600, 400);
    form_->Image1->SetParts(six_parts(lit_));
  }
  headless::Window& window() { return headless::window_of(*form_); }
  headless::ImageView& image() { return headless::view_of(*form_->Image1); }
  std::int32_t focused() { return image().parts().focused_part(); }

  std::vector<bool> lit_ = std::vector<bool>(6, false);
  std::unique_ptr<TPartsForm> form_;
};

TEST_F(Parts, TabGoesThroughTheSectionsInTheirOrderAndComesBackToEachOnesLastPart) {
  EXPECT_EQ(focused(), 0);  // the first part of the first section, the ring not yet shown
  struct step_case {
    key which;
    TShiftState keys;
    std::int32_t focused;
  };
  const TShiftState shift{platform::ssShift};
  const step_case steps[] = {
      {key::tab, {}, 2},    {key::tab, {}, 4}, {key::tab, {}, 0},     // round the window
      {key::end, {}, 1},    {key::tab, {}, 2}, {key::tab, shift, 1},  // back to the part last there
      {key::tab, shift, 4}, {key::end, {}, 5}, {key::home, {}, 4},   {key::tab, shift, 2},
      {key::end, {}, 3},    {key::tab, {}, 4}, {key::tab, {}, 1},
  };
  for (const step_case& step : steps) {
    EXPECT_TRUE(window().press_key(step.which, step.keys));
    EXPECT_EQ(focused(), step.focused);
  }
  EXPECT_TRUE(form_->calls.empty());  // moving the focus presses nothing
}

TEST_F(Parts, ArrowsGoToTheNearestPartInTheirDirectionAndNoLongerScroll) {
  window().resize_client(300, 200);
  struct step_case {
    key which;
    std::int32_t focused;
  };
  const step_case steps[] = {
      {key::right, 1}, {key::right, 4}, {key::right, 4},  // nothing further right: it stays
      {key::down, 5},  {key::left, 3},  {key::up, 1},    {key::left, 0}, {key::down, 2},
  };
  for (const step_case& step : steps) {
    EXPECT_TRUE(window().press_key(step.which));
    EXPECT_EQ(focused(), step.focused);
  }
  // The view followed the focus; the page keys still scroll.
  window().request(scroll_bar::vertical, {platform::backend::bar_gesture::set, 0});
  EXPECT_TRUE(window().press_key(key::page_down));
  EXPECT_EQ(window().scrolled[1], 200);
}

TEST_F(Parts, SpaceAndEnterPressAndReleaseTheFocusedPartWithTheKeysOfTheirMoment) {
  using platform::ssLeft, platform::ssShift;
  window().press_key(key::tab);  // part 2, middle (30, 115)
  EXPECT_TRUE(window().press_key(key::space, {ssShift}));
  EXPECT_TRUE(window().repeat_key(key::space, {ssShift}));  // the key repeats: no second press
  EXPECT_TRUE(window().press_key(key::enter));              // nor does another key meanwhile
  window().press_key(key::tab);                             // the focus moves; the release does not
  EXPECT_FALSE(window().release_key(key::enter));
  EXPECT_TRUE(window().release_key(key::space, {ssShift}));
  window().press_key(key::enter);
  window().release_key(key::enter);
  // A key held as the window loses the keyboard is let go elsewhere: as with a lost capture,
  // nothing is released, and the next press presses.
  window().press_key(key::space);
  window().lose_keyboard();
  EXPECT_FALSE(window().release_key(key::space));
  window().press_key(key::space);
  window().release_key(key::space);
  const std::vector<handler_call> expected = {
      {true, platform::mbLeft, {ssShift, ssLeft}, 30, 115},
      {false, platform::mbLeft, {ssShift}, 30, 115},
      {true, platform::mbLeft, {ssLeft}, 420, 25},
      {false, platform::mbLeft, {}, 420, 25},
      {true, platform::mbLeft, {ssLeft}, 420, 25},
      {true, platform::mbLeft, {ssLeft}, 420, 25},
      {false, platform::mbLeft, {}, 420, 25},
  };
  EXPECT_EQ(form_->calls, expected);
}

TEST_F(Parts, APressOfTheMouseGivesThePartItHitsTheFocus) {
  image().focus_changes.clear();
  image().click(220, 115);  // part 3, every edge of it inside
  EXPECT_EQ(focused(), 3);
  image().click(240, 130);
  image().click(300, 300);  // no part
  EXPECT_EQ(focused(), 3);
  EXPECT_EQ(image().focus_changes, std::vector<std::int32_t>{3});
}

TEST_F(Parts, TheFocusRingIsDrawnOverThePictureOnceTheKeyboardIsUsed) {
  constexpr std::uint32_t highlight = 0xFF3399FF;
  const auto ring_at = [&](std::int32_t x, std::int32_t y) { return image().shown({x, y, x + 1, y + 1})[0]; };
  struct scale_case {
    const char* name;
    int dpi;
    double ratio;
    int zoom_steps;  // of Ctrl+Plus
    std::int32_t width;
  };
  const scale_case cases[] = {
      {"96 dpi", 96, 1, 0, 2}, {"144 dpi", 144, 1, 0, 3}, {"ratio 1.5", 96, 1.5, 0, 3}, {"200 %", 96, 1, 5, 4}};
  for (const scale_case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::application().dpi = c.dpi;
    make_form();
    window().set_device_pixel_ratio(c.ratio);
    for (int step = 0; step < c.zoom_steps; ++step) window().press_key(key::plus, {platform::ssCtrl});
    window().set_highlight(highlight);
    // Part 0 has the focus, but the ring shows only once the keyboard has moved it.
    const platform::rect before = image().parts().part(0).area;
    EXPECT_NE(ring_at(before.left - 1, before.top), highlight);
    const bool copied = c.ratio == 1 && c.zoom_steps == 0;
    EXPECT_EQ(image().one_to_one() != nullptr, copied);
    image().repainted.clear();
    window().press_key(key::right);
    window().press_key(key::left);
    ASSERT_EQ(focused(), 0);
    EXPECT_EQ(image().one_to_one(), nullptr);  // the rows are no longer shown as they are
    const platform::rect part = image().parts().part(0).area;
    // A frame of `width` device pixels just outside the part's area, on every side.
    for (std::int32_t d = 1; d <= c.width; ++d) {
      EXPECT_EQ(ring_at(part.left - d, part.top), highlight) << d;
      EXPECT_EQ(ring_at(part.right - 1 + d, part.bottom - 1), highlight) << d;
      EXPECT_EQ(ring_at(part.left, part.top - d), highlight) << d;
      EXPECT_EQ(ring_at(part.right - 1, part.bottom - 1 + d), highlight) << d;
    }
    EXPECT_NE(ring_at(part.left - c.width - 1, part.top), highlight);
    EXPECT_NE(ring_at(part.left, part.top), highlight);  // never over the part itself
    // Only the ring was repainted, where it went and where it left: strips as wide as it.
    ASSERT_FALSE(image().repainted.empty());
    for (const platform::rect& area : image().repainted)
      EXPECT_EQ(std::min(area.right - area.left, area.bottom - area.top), c.width) << area.left << "," << area.top;
  }
  // The picture's own pixels never hold the ring.
  const platform::TBitmap& bitmap = form_->Image1->Picture().Bitmap();
  for (std::int32_t x = 0; x < 60; ++x) EXPECT_EQ(bitmap.Pixel(x, 8), (platform::rgb{0, 0, 0})) << x;
}

TEST_F(Parts, TheViewScrollsToKeepTheFocusedPartInView) {
  window().resize_client(300, 200);
  window().press_key(key::tab);
  window().press_key(key::tab);  // part 4 at (400, 10): beyond the right edge
  EXPECT_EQ(focused(), 4);
  const platform::rect shown = image().parts().part(4).area;
  EXPECT_GE(shown.left - 2, 0);
  EXPECT_LE(shown.right + 2, 300);
  window().press_key(key::end);  // part 5 at (400, 300): below the bottom edge
  const platform::rect lower = image().parts().part(5).area;
  EXPECT_LE(lower.bottom + 2, 200);
  EXPECT_GE(lower.top - 2, 0);
}

TEST_F(Parts, AScreenReaderReadsThePartsWhereTheyAreAndPressesThem) {
  window().resize_client(300, 200);
  const platform::backend::ImageClient& parts = image().parts();
  ASSERT_EQ(parts.part_count(), 6);
  platform::backend::part_state three = parts.part(3);
  EXPECT_EQ(three.name, "part 3");
  EXPECT_EQ(three.role, platform::part_role::check_box);
  EXPECT_FALSE(three.checked);
  EXPECT_FALSE(three.focused);
  EXPECT_EQ(three.area, (platform::rect{200, 100, 241, 131}));  // every edge of it hits
  // The area follows the scrolling and the zoom.
  window().request(scroll_bar::horizontal, {platform::backend::bar_gesture::set, 50});
  EXPECT_EQ(parts.part(3).area, (platform::rect{150, 100, 191, 131}));
  window().press_key(key::plus, {platform::ssCtrl});
  EXPECT_EQ(parts.part(3).area.right - parts.part(3).area.left, 45);  // 41 pixels at 110 %
  window().press_key(key::zero, {platform::ssCtrl});
  window().request(scroll_bar::horizontal, {platform::backend::bar_gesture::set, 0});
  EXPECT_EQ(parts.part_at(220, 115), 3);
  EXPECT_EQ(parts.part_at(250, 115), -1);
  EXPECT_EQ(parts.part_at(2000, 2000), -1);

  // Its press is a press and a release at the middle without a key; only what changed is told,
  // and only the part pressed takes the focus.
  form_->Image1->OnMouseUp = [this](platform::TObject*, platform::TMouseButton, TShiftState, std::int32_t,
                                    std::int32_t) { lit_[3] = !lit_[3], lit_[1] = !lit_[1]; };
  image().state_changes.clear();
  image().focus_changes.clear();
  image().press_part(3);
  EXPECT_EQ(form_->calls, (std::vector<handler_call>{{true, platform::mbLeft, {platform::ssLeft}, 220, 115}}));
  EXPECT_EQ(image().state_changes, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(image().focus_changes, std::vector<std::int32_t>{3});
  EXPECT_TRUE(parts.part(3).checked && parts.part(3).focused);
  image().focus_part(5);
  EXPECT_EQ(focused(), 5);
}

TEST_F(Parts, OnePointerOwnsAPressAndLiftingItAnywhereReleases) {
  struct touch_case {
    const char* name;
    std::vector<char> steps;  // d: finger 1 down, e: finger 2 down, u: finger 1 up, v: finger 2 up,
                              // c: finger 1 cancelled, m: mouse down, n: mouse up
    std::vector<bool> downs;  // the handler calls, in order: true a press, false a release
  };
  const touch_case cases[] = {
      {"one finger", {'d', 'u'}, {true, false}},
      {"a second finger presses nothing", {'d', 'e', 'v', 'u'}, {true, false}},
      {"the second finger after the first is lifted", {'d', 'u', 'e', 'v'}, {true, false, true, false}},
      {"a cancelled touch releases nothing", {'d', 'c', 'u'}, {true}},
      {"a finger while the mouse holds a press", {'m', 'd', 'u', 'n'}, {true, false}},
  };
  for (const touch_case& c : cases) {
    SCOPED_TRACE(c.name);
    form_->calls.clear();
    for (const char step : c.steps) {
      switch (step) {
        case 'd': image().touch_down(1, 220, 115); break;
        case 'e': image().touch_down(2, 30, 20); break;
        case 'u': image().touch_up(1, 900, 900); break;  // lifted far outside
        case 'v': image().touch_up(2, 30, 20); break;
        case 'c': image().touch_cancelled(1); break;
        case 'm': image().mouse_down({platform::mbLeft, {platform::ssLeft}, 30, 20}); break;
        case 'n': image().mouse_up({platform::mbLeft, {}, 30, 20}); break;
      }
    }
    std::vector<bool> downs;
    for (const handler_call& call : form_->calls) downs.push_back(call.down);
    EXPECT_EQ(downs, c.downs);
  }
  // The finger that pressed part 3 gave it the focus, and its release came where it was lifted.
  form_->calls.clear();
  image().touch_down(7, 220, 115);
  image().touch_up(7, 900, 900);
  EXPECT_EQ(focused(), 3);
  EXPECT_EQ(form_->calls.back(), (handler_call{false, platform::mbLeft, {}, 900, 900}));
}

// The navigation alone, at its edges: parts that no section names, entries that name no part,
// and no parts at all.
TEST(PartNavigation, LeavesOutWhatNoSectionHoldsAndCopesWithNothing) {
  platform::part_navigation nothing;
  nothing.set({});
  EXPECT_TRUE(nothing.empty());
  EXPECT_EQ(nothing.focused(), -1);
  EXPECT_EQ(nothing.tab(false), -1);
  EXPECT_EQ(nothing.nearest(platform::focus_direction::left), -1);
  EXPECT_EQ(nothing.section_end(true), -1);
  EXPECT_TRUE(nothing.changed_states().empty());

  platform::image_parts parts;
  parts.parts = {{{0, 0, 9, 9}, platform::part_role::push_button, "a"},
                 {{20, 0, 29, 9}, platform::part_role::push_button, "b"},
                 {{40, 0, 49, 9}, platform::part_role::push_button, "c"}};
  parts.sections = {{}, {2, 7, -1, 2}, {1}};  // an empty section, a stranger, a repeat
  platform::part_navigation navigation;
  navigation.set(parts);
  EXPECT_EQ(navigation.focused(), 2);
  EXPECT_EQ(navigation.tab(false), 1);
  EXPECT_EQ(navigation.at(5, 5), -1);  // part 0 belongs to no section
  navigation.focus(0);
  EXPECT_EQ(navigation.focused(), 2);
  EXPECT_FALSE(navigation.checked(1));  // no state without a checked function
}

}  // namespace
