// The Win32 backend's side of an image's parts, in the program's own process under Wine on a
// virtual display (on_display.sh): the object that a screen reader reads (Microsoft Active
// Accessibility), what it answers for each part, for the image and for ids that name nothing,
// the focus and the press it passes on, and its end with its view; the keys that reach the core
// with the Shift of their moment; and the highlight colour that the focus ring takes from the
// system. What the core decides is tested on the headless backend (tests/forms/).

#include <windows.h>

#include <oleacc.h>  // after windows.h, whose types it uses

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tests/black_picture.h"
#include "tests/forms/parts_form.h"

namespace {

using platform::TShiftState;

using parts_test::handler_call;
using parts_test::part_areas;
using parts_test::part_roles;
using parts_test::TPartsForm;

// The parts with part 3 on.
const std::vector<bool> lit = {false, false, false, true, false, false};
platform::image_parts six_parts() { return parts_test::six_parts(lit); }

VARIANT id(LONG child) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = child;
  return variant;
}

// Handles every message waiting for this thread.
void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class Win32Image : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    form_ = std::make_unique<TPartsForm>();
    form_->Create();
    test_pictures::make_black_picture(form_->Image1->Picture().Bitmap(), 600, 400);
    form_->Image1->SetParts(six_parts());
    form_->Show();
    pump();
    window_ = FindWindowW(nullptr, L"parts form");
    image_ = FindWindowExW(window_, nullptr, L"PlatformImage", nullptr);
    ASSERT_NE(image_, nullptr);
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(image_, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                     reinterpret_cast<void**>(&object_))));
  }
  void TearDown() override {
    hold_shift(false);
    if (object_) object_->Release();
    form_.reset();
    platform::Application->FreeForms();
    CoUninitialize();
  }
  // The screen's point of the client area's pixel (x, y).
  POINT on_screen(LONG x, LONG y) const {
    POINT at{x, y};
    ClientToScreen(window_, &at);
    return at;
  }
  LONG state_of(LONG child) {
    VARIANT state;
    VariantInit(&state);
    EXPECT_EQ(object_->get_accState(id(child), &state), S_OK);
    return state.lVal;
  }
  std::string focus() {
    VARIANT focused;
    VariantInit(&focused);
    const HRESULT result = object_->get_accFocus(&focused);
    if (result == S_FALSE && focused.vt == VT_EMPTY) return "none";
    return focused.vt == VT_I4 ? std::to_string(focused.lVal) : "not a child id";
  }
  // Sends the image's window a key message, as the keyboard's driver does, with Shift held or
  // not (as this thread's keyboard state, which the window reads, has it from then on).
  void key(UINT message, WPARAM key, bool shift, bool repeat = false) {
    hold_shift(shift);
    LPARAM flags = 1;
    if (repeat || message == WM_KEYUP) flags |= LPARAM{1} << 30;
    SendMessageW(image_, message, key, flags);
  }

  static void hold_shift(bool held) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = held ? 0x80 : 0;
    SetKeyboardState(keys);
  }

  std::unique_ptr<TPartsForm> form_;
  HWND window_ = nullptr;
  HWND image_ = nullptr;
  IAccessible* object_ = nullptr;
};

TEST_F(Win32Image, AScreenReaderReadsEachPartAsItsKindWhereTheScreenShowsIt) {
  LONG count = 0;
  EXPECT_EQ(object_->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 6);
  const LONG roles[] = {ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON, ROLE_SYSTEM_PUSHBUTTON};
  for (LONG child = 1; child <= 6; ++child) {
    SCOPED_TRACE("child " + std::to_string(child));
    const platform::rect& area = part_areas[child - 1];
    BSTR name = nullptr;
    ASSERT_EQ(object_->get_accName(id(child), &name), S_OK);
    EXPECT_STREQ(name, (L"part " + std::to_wstring(child - 1)).c_str());
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    EXPECT_EQ(object_->get_accRole(id(child), &role), S_OK);
    EXPECT_EQ(role.lVal, roles[static_cast<int>(part_roles[child - 1])]);
    // The image has the keyboard since the form was shown: the first part's focus is real.
    LONG expected = STATE_SYSTEM_FOCUSABLE;
    if (child == 1) expected |= STATE_SYSTEM_FOCUSED;
    if (child == 4) expected |= STATE_SYSTEM_CHECKED;
    EXPECT_EQ(state_of(child), expected);
    // Every pixel that hits it, its right and bottom edges included.
    LONG left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object_->accLocation(&left, &top, &width, &height, id(child)), S_OK);
    const POINT corner = on_screen(area.left, area.top);
    EXPECT_EQ(std::vector<LONG>({left, top, width, height}),
              std::vector<LONG>({corner.x, corner.y, area.right - area.left + 1, area.bottom - area.top + 1}));
  }
  VARIANT role;
  VariantInit(&role);
  EXPECT_EQ(object_->get_accRole(id(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
  BSTR name = nullptr;
  EXPECT_EQ(object_->get_accName(id(CHILDID_SELF), &name), S_OK);
  EXPECT_STREQ(name, L"six parts");  // what the program calls its parts as a whole
  SysFreeString(name);
  EXPECT_EQ(focus(), "1");

  // The core's focus is the keyboard's only while the image has it; the form hands it back.
  SetFocus(nullptr);
  EXPECT_EQ(state_of(1), STATE_SYSTEM_FOCUSABLE);
  EXPECT_EQ(focus(), "none");
  SetFocus(window_);
  EXPECT_EQ(GetFocus(), image_);
  EXPECT_EQ(focus(), "1");
}

TEST_F(Win32Image, NavigationAndHitTestsFollowTheChildIds) {
  struct navigation_case {
    const char* name;
    LONG direction;
    LONG from;
    HRESULT result;
    std::string found;
  };
  const navigation_case navigations[] = {
      {"the first child", NAVDIR_FIRSTCHILD, CHILDID_SELF, S_OK, "1"},
      {"the last child", NAVDIR_LASTCHILD, CHILDID_SELF, S_OK, "6"},
      {"the next", NAVDIR_NEXT, 1, S_OK, "2"},
      {"the previous", NAVDIR_PREVIOUS, 6, S_OK, "5"},
      {"none before the first", NAVDIR_PREVIOUS, 1, S_FALSE, "none"},
      {"none after the last", NAVDIR_NEXT, 6, S_FALSE, "none"},
      {"a simple element has no children", NAVDIR_FIRSTCHILD, 2, E_INVALIDARG, "none"},
      {"no such direction", 0, CHILDID_SELF, E_INVALIDARG, "none"},
      {"no such child", NAVDIR_NEXT, 7, E_INVALIDARG, "none"},
  };
  for (const navigation_case& c : navigations) {
    SCOPED_TRACE(c.name);
    VARIANT end;
    VariantInit(&end);
    EXPECT_EQ(object_->accNavigate(c.direction, id(c.from), &end), c.result);
    EXPECT_EQ(end.vt == VT_I4 ? std::to_string(end.lVal) : "none", c.found);
  }

  struct hit_case {
    const char* name;
    LONG x, y;  // in the client area
    HRESULT result;
    std::string found;
  };
  const hit_case hits[] = {
      {"part 3's middle", 220, 115, S_OK, "4"},          {"part 3's bottom right corner", 240, 130, S_OK, "4"},
      {"beside every part", 300, 300, S_OK, "0"},        {"outside the image", 700, 450, S_FALSE, "none"},
      {"outside the window", -50, -50, S_FALSE, "none"},
  };
  for (const hit_case& c : hits) {
    SCOPED_TRACE(c.name);
    const POINT at = on_screen(c.x, c.y);
    VARIANT hit;
    VariantInit(&hit);
    EXPECT_EQ(object_->accHitTest(at.x, at.y, &hit), c.result);
    EXPECT_EQ(hit.vt == VT_I4 ? std::to_string(hit.lVal) : "none", c.found);
  }
}

TEST_F(Win32Image, WhatNoPartHasAndIdsThatNameNothingAreRefused) {
  VARIANT not_an_id;
  VariantInit(&not_an_id);
  not_an_id.vt = VT_BSTR;
  not_an_id.bstrVal = nullptr;
  BSTR text = nullptr;
  IDispatch* child = nullptr;
  EXPECT_EQ(object_->get_accName(id(7), &text), E_INVALIDARG);
  EXPECT_EQ(object_->get_accName(id(-1), &text), E_INVALIDARG);
  EXPECT_EQ(object_->get_accName(not_an_id, &text), E_INVALIDARG);
  EXPECT_EQ(object_->get_accChild(id(2), &child), S_FALSE);  // a simple element, read through its id
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(object_->get_accValue(id(2), &text), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(object_->get_accDefaultAction(id(CHILDID_SELF), &text), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(object_->accDoDefaultAction(id(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(object_->accSelect(SELFLAG_TAKESELECTION, id(2)), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(object_->accSelect(0x100, id(2)), E_INVALIDARG);
  EXPECT_EQ(object_->put_accName(id(2), nullptr), E_NOTIMPL);
  ASSERT_EQ(object_->get_accDefaultAction(id(2), &text), S_OK);
  EXPECT_STREQ(text, L"Press");
  SysFreeString(text);
}

TEST_F(Win32Image, AScreenReaderMovesTheFocusAndPressesOnceItsCallHasReturned) {
  EXPECT_EQ(object_->accSelect(SELFLAG_TAKEFOCUS, id(5)), S_OK);
  EXPECT_EQ(focus(), "5");
  EXPECT_EQ(object_->accDoDefaultAction(id(4)), S_OK);
  EXPECT_TRUE(form_->calls.empty());
  pump();
  // A press and a release at part 3's middle, without a key.
  EXPECT_EQ(form_->calls, (std::vector<handler_call>{{true, platform::mbLeft, {platform::ssLeft}, 220, 115},
                                                     {false, platform::mbLeft, {}, 220, 115}}));
  EXPECT_EQ(focus(), "4");
}

TEST_F(Win32Image, TheObjectOutlivesItsViewButAnswersNoMore) {
  object_->AddRef();
  form_.reset();
  LONG count = -1;
  BSTR name = nullptr;
  EXPECT_EQ(object_->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(object_->get_accName(id(1), &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(object_->accDoDefaultAction(id(1)), CO_E_OBJNOTCONNECTED);
  IAccessible* again = nullptr;
  EXPECT_EQ(object_->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&again)), S_OK);
  again->Release();
  object_->Release();
}

TEST_F(Win32Image, TheKeysReachTheCoreWithTheShiftOfTheirMoment) {
  key(WM_KEYDOWN, VK_TAB, false);  // to part 2, whose middle is (30, 115)
  key(WM_KEYUP, VK_TAB, false);
  key(WM_KEYDOWN, VK_RETURN, true);
  key(WM_KEYDOWN, VK_RETURN, true, true);  // held: no second press
  key(WM_KEYUP, VK_RETURN, false);
  key(WM_KEYDOWN, VK_TAB, true);  // Shift+Tab: back to part 0, at (30, 25)
  key(WM_KEYUP, VK_TAB, true);
  key(WM_KEYDOWN, VK_SPACE, false);
  key(WM_KEYUP, VK_SPACE, true);
  const std::vector<handler_call> expected = {
      {true, platform::mbLeft, {platform::ssShift, platform::ssLeft}, 30, 115},
      {false, platform::mbLeft, {}, 30, 115},
      {true, platform::mbLeft, {platform::ssLeft}, 30, 25},
      {false, platform::mbLeft, {platform::ssShift}, 30, 25},
  };
  EXPECT_EQ(form_->calls, expected);
}

TEST_F(Win32Image, TheFocusRingTakesTheSystemsHighlightAndItsChanges) {
  const auto ring_pixel = [&] {
    pump();
    UpdateWindow(image_);
    const HDC screen = GetDC(image_);
    const COLORREF colour = GetPixel(screen, part_areas[2].left - 1, part_areas[2].top + 10);
    ReleaseDC(image_, screen);
    return colour;
  };
  key(WM_KEYDOWN, VK_TAB, false);  // the ring shows around part 2
  key(WM_KEYUP, VK_TAB, false);
  const COLORREF before = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(ring_pixel(), before);
  const INT element = COLOR_HIGHLIGHT;
  const COLORREF chosen = RGB(200, 0, 200);
  ASSERT_TRUE(SetSysColors(1, &element, &chosen));
  EXPECT_EQ(ring_pixel(), chosen);
  SetSysColors(1, &element, &before);
}

}  // namespace
