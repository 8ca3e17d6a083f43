// The forms core on the headless backend: reading a description and every way it can fail,
// the binding of handlers by name, the order of CreateForm, an exception in OnCreate or in a
// mouse handler shown in the error box while the program goes on, and the box's text and title.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/headless/headless.h"

namespace {

using platform::TShiftState;
namespace headless = platform::headless;

// A form whose description is given by the test; it publishes one image and a few handlers,
// and records what they are called with.
class TTestForm : public platform::TForm {
 public:
  explicit TTestForm(std::string_view description) : TForm(description) {
    publish("Image1", Image1);
    publish("created", platform::TNotifyEvent([this](platform::TObject* sender) { on_create(sender); }));
    publish("pressed", platform::TMouseEvent([this](platform::TObject* sender, platform::TMouseButton button,
                                                    TShiftState shift, std::int32_t x,
                                                    std::int32_t y) { record(true, sender, button, shift, x, y); }));
    publish("released", platform::TMouseEvent([this](platform::TObject* sender, platform::TMouseButton button,
                                                     TShiftState shift, std::int32_t x,
                                                     std::int32_t y) { record(false, sender, button, shift, x, y); }));
  }

  struct call {
    bool down;
    platform::TObject* sender;
    platform::TMouseButton button;
    TShiftState shift;
    std::int32_t x, y;
  };

  platform::TImage* Image1 = nullptr;
  int created = 0;
  std::function<void(platform::TObject*)> when_created;
  std::vector<call> calls;

 private:
  void on_create(platform::TObject* sender) {
    ++created;
    if (when_created) when_created(sender);
  }
  void record(bool down, platform::TObject* sender, platform::TMouseButton button, TShiftState shift, std::int32_t x,
              std::int32_t y) {
    calls.push_back({down, sender, button, shift, x, y});
  }
};

constexpr std::string_view full_description = R"(
object Form2: TTestForm
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'It''s = ok'
  Color = clRed
  Font.Height = -13
  Font.Name = 'Sans'
  Font.Style = [fsBold, fsItalic]
  HorzScrollBar.Smooth = True
  VertScrollBar.Tracking = True
  OnCreate = created
  object Image1: TImage
    Left = 4
    Top = 5
    Width = 400
    Height = 90
    OnMouseDown = pressed
    OnMouseUp = released
  end
end
)";

class FormsCore : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    backend().reset();
  }
  void TearDown() override { platform::Application->FreeForms(); }
  static headless::Application& backend() { return headless::application(); }
};

TEST_F(FormsCore, TheDescriptionSetsTheWindowAndBindsTheHandlersByName) {
  TTestForm form(full_description);
  form.Create();
  const headless::Window& window = headless::window_of(form);
  EXPECT_EQ(form.Name(), "Form2");
  EXPECT_EQ(window.name, "Form2");
  EXPECT_EQ(window.caption, "It's = ok");
  EXPECT_EQ(window.outer, (platform::rect{10, 20, 310, 220}));
  EXPECT_EQ(window.color, platform::clRed);
  EXPECT_EQ(window.font.Name, "Sans");
  EXPECT_EQ(window.font.Height, -13);
  EXPECT_TRUE(window.font.Bold && window.font.Italic && !window.font.Underline);
  EXPECT_TRUE(window.smooth[0] && !window.smooth[1]);
  EXPECT_TRUE(!window.tracking[0] && window.tracking[1]);
  EXPECT_EQ(form.created, 1);

  ASSERT_NE(form.Image1, nullptr);
  ASSERT_EQ(window.images.size(), 1u);
  headless::ImageView& image = headless::view_of(*form.Image1);
  EXPECT_EQ(image.name(), "Image1");
  EXPECT_EQ(image.bounds, (platform::rect{4, 5, 404, 95}));
  EXPECT_EQ(window.content(), (platform::rect{0, 0, 404, 95}));

  // The mouse path: what the window system hands in reaches the bound handlers unchanged.
  image.mouse_down({platform::mbRight, {platform::ssShift, platform::ssRight}, 12, -7});
  image.mouse_up({platform::mbRight, {platform::ssShift}, 1500, 30});
  ASSERT_EQ(form.calls.size(), 2u);
  EXPECT_TRUE(form.calls[0].down && !form.calls[1].down);
  EXPECT_EQ(form.calls[0].sender, form.Image1);
  EXPECT_EQ(form.calls[0].button, platform::mbRight);
  EXPECT_EQ(form.calls[0].shift, (TShiftState{platform::ssShift, platform::ssRight}));
  EXPECT_EQ(form.calls[0].x, 12);
  EXPECT_EQ(form.calls[0].y, -7);
  EXPECT_EQ(form.calls[1].shift, TShiftState{platform::ssShift});
  EXPECT_EQ(form.calls[1].x, 1500);

  // A fill on the image's canvas repaints just what it changed, clipped to the picture.
  form.Image1->Picture().Bitmap().SetSize(50, 40);
  form.Image1->Canvas().FillRect({-5, 30, 10, 99});
  ASSERT_FALSE(image.repainted.empty());
  EXPECT_EQ(image.repainted.back(), (platform::rect{0, 30, 10, 40}));
}

TEST_F(FormsCore, TheWindowHasTheDefaultsBeforeTheDescriptionIsRead) {
  TTestForm form("object Form2: TTestForm\nend\n");
  const headless::Window& window = headless::window_of(form);
  EXPECT_EQ(window.color, platform::clBtnFace);
  EXPECT_FALSE(window.tracking[0] || window.tracking[1]);
  EXPECT_FALSE(window.smooth[0] || window.smooth[1]);
  form.Create();
  EXPECT_EQ(form.Image1, nullptr);
  EXPECT_FALSE(window.shown);
  form.SetDoubleBuffered(true);
  EXPECT_TRUE(window.double_buffered);
}

struct bad_description {
  const char* name;
  std::string text;
  const char* complaint;  // part of the message

  // The case's name where GoogleTest shows a parameter.
  friend void PrintTo(const bad_description& c, std::ostream* out) { *out << c.name; }
};

class BadDescriptions : public FormsCore, public ::testing::WithParamInterface<bad_description> {};

const std::string head = "object Form2: TTestForm\n  OnCreate = created\n";

INSTANTIATE_TEST_SUITE_P(
    FormsCore, BadDescriptions,
    ::testing::Values(
        bad_description{"unknown_form_handler", "object Form2: TTestForm\n  OnCreate = starten\nend\n",
                        "line 2: Form2.OnCreate: the form has no handler named 'starten'"},
        bad_description{"unknown_image_handler",
                        head + "  object Image1: TImage\n    OnMouseUp = muis_op\n  end\nend\n",
                        "line 4: Image1.OnMouseUp: the form has no handler named 'muis_op'"},
        bad_description{"handler_of_the_wrong_kind",
                        head + "  object Image1: TImage\n    OnMouseDown = created\n  end\nend\n",
                        "no handler named 'created'"},
        bad_description{"unknown_property", head + "  Colour = clRed\nend\n", "line 3: Form2.Colour: unknown property"},
        bad_description{"unknown_component", head + "  object Image2: TImage\n  end\nend\n",
                        "line 3: the form has no field named 'Image2'"},
        bad_description{"unknown_class", head + "  object Image1: TLabel\n  end\nend\n", "unknown class 'TLabel'"},
        bad_description{"unsupported_value", head + "  object Image1: TImage\n    Stretch = True\n  end\nend\n",
                        "Image1.Stretch: only False is supported"},
        bad_description{"old_create_order", head + "  OldCreateOrder = True\nend\n",
                        "Form2.OldCreateOrder: only False is supported"},
        bad_description{"unknown_colour", head + "  Color = clPurple\nend\n", "unknown colour 'clPurple'"},
        bad_description{"wrong_type", head + "  Caption = 12\nend\n", "Form2.Caption: expected a quoted string"},
        bad_description{"no_end", head, "missing 'end' of Form2"},
        bad_description{"no_equals_sign", head + "  Caption 'x'\nend\n", "line 3: expected 'Property = value'"},
        bad_description{"open_string", head + "  Caption = 'x\nend\n", "line 3: the string has no closing quote"},
        bad_description{"not_an_integer", head + "  Left = 12px\nend\n", "line 3: not an integer"},
        bad_description{"integer_out_of_range", head + "  Left = 4294967296\nend\n", "the integer is out of range"},
        bad_description{"image_with_children",
                        head + "  object Image1: TImage\n    object Image2: TImage\n    end\n  end\nend\n",
                        "Image1 cannot hold other objects"},
        bad_description{"text_after_the_end", head + "end\nend\n", "line 4: text after the last 'end'"},
        bad_description{"empty", "\n\n", "the description is empty"}),
    [](const ::testing::TestParamInfo<bad_description>& info) { return std::string(info.param.name); });

TEST_P(BadDescriptions, FailTheCreationWithTheLineAndTheName) {
  TTestForm form(GetParam().text);
  try {
    form.Create();
    FAIL() << "the description was accepted";
  } catch (const platform::EFormError& error) {
    EXPECT_NE(error.Message().find(GetParam().complaint), std::string::npos) << error.Message();
  }
  EXPECT_EQ(form.created, 0);
  EXPECT_TRUE(backend().error_boxes.empty());
}

// A form class for CreateForm, whose OnCreate notes what it finds: whether the reference
// already points to it, which form is the main form, and whether the description was read.
class TOrderForm;
TOrderForm* OrderForm = nullptr;

struct order_seen {
  bool reference_set;
  platform::TForm* main_form;
  bool description_read;
};
std::vector<order_seen> order_log;

class TOrderForm : public platform::TForm {
 public:
  TOrderForm() : TForm("object OrderForm: TOrderForm\n  OnCreate = created\n  object Image1: TImage\n  end\nend\n") {
    publish("Image1", Image1);
    publish("created", platform::TNotifyEvent([this](platform::TObject*) {
              order_log.push_back({OrderForm == this, platform::Application->MainForm(), Image1 != nullptr});
            }));
  }
  platform::TImage* Image1 = nullptr;
};

TEST_F(FormsCore, CreateFormStoresTheReferenceFirstAndTheFirstFormBecomesTheMainOne) {
  order_log.clear();
  platform::Application->CreateForm(OrderForm);
  TOrderForm* first = OrderForm;
  ASSERT_EQ(order_log.size(), 1u);
  EXPECT_TRUE(order_log[0].reference_set);
  EXPECT_TRUE(order_log[0].description_read);
  EXPECT_EQ(order_log[0].main_form, nullptr);  // not before its creation has finished
  EXPECT_EQ(platform::Application->MainForm(), first);

  platform::Application->CreateForm(OrderForm);
  ASSERT_EQ(order_log.size(), 2u);
  EXPECT_TRUE(order_log[1].reference_set);
  EXPECT_EQ(order_log[1].main_form, first);
  EXPECT_NE(OrderForm, first);
  EXPECT_EQ(platform::Application->MainForm(), first);
}

TEST_F(FormsCore, RunShowsTheMainFormAndRunsTheLoop) {
  platform::Application->CreateForm(OrderForm);
  bool shown_during_run = false;
  backend().during_run = [&](headless::Window& main) {
    shown_during_run = main.shown && &main == &headless::window_of(*OrderForm);
  };
  platform::Application->Run();
  EXPECT_EQ(backend().runs, 1);
  EXPECT_TRUE(shown_during_run);
}

// OnCreate and the mouse handlers of this form throw what the test asks for.
class TThrowingForm;
TThrowingForm* ThrowingForm = nullptr;
std::function<void()> throw_in_handler;

class TThrowingForm : public platform::TForm {
 public:
  TThrowingForm()
      : TForm(
            "object ThrowingForm: TThrowingForm\n  Caption = 'x'\n  OnCreate = fail\n"
            "  object Image1: TImage\n    OnMouseDown = fail_mouse\n    OnMouseUp = count\n  end\nend\n") {
    publish("Image1", Image1);
    publish("fail", platform::TNotifyEvent([](platform::TObject*) { throw_in_handler(); }));
    publish("fail_mouse", platform::TMouseEvent([](platform::TObject*, platform::TMouseButton, TShiftState,
                                                   std::int32_t, std::int32_t) { throw_in_handler(); }));
    publish("count", platform::TMouseEvent([this](platform::TObject*, platform::TMouseButton, TShiftState, std::int32_t,
                                                  std::int32_t) { ++releases; }));
  }
  platform::TImage* Image1 = nullptr;
  int releases = 0;
};

struct thrown {
  const char* name;
  std::function<void()> raise;
  const char* shown;  // the error box's text

  // The case's name where GoogleTest shows a parameter.
  friend void PrintTo(const thrown& c, std::ostream* out) { *out << c.name; }
};

class Exceptions : public FormsCore, public ::testing::WithParamInterface<thrown> {};

INSTANTIATE_TEST_SUITE_P(
    FormsCore, Exceptions,
    ::testing::Values(
        thrown{"message_without_full_stop", [] { throw platform::Exception("Cannot open file HC-2.bmp"); },
               "Cannot open file HC-2.bmp."},
        thrown{"message_with_full_stop", [] { throw platform::Exception("Already complete."); }, "Already complete."},
        thrown{"range_error", [] { throw platform::ERangeError(); }, "Range check error."},
        thrown{"no_memory", [] { throw std::bad_alloc(); }, "Out of memory."},
        thrown{"standard_exception", [] { throw std::runtime_error("Broken"); }, "Broken."},
        thrown{"not_an_exception", [] { throw 42; }, "An unknown exception."}),
    [](const ::testing::TestParamInfo<thrown>& info) { return std::string(info.param.name); });

TEST_P(Exceptions, AreShownInTheErrorBoxAndTheProgramGoesOn) {
  throw_in_handler = GetParam().raise;
  // In OnCreate: the box comes while the window is not yet shown, and the creation goes on.
  platform::Application->CreateForm(ThrowingForm);
  ASSERT_EQ(backend().error_boxes.size(), 1u);
  const headless::error_box& box = backend().error_boxes[0];
  EXPECT_EQ(box.text, GetParam().shown);
  EXPECT_EQ(box.title, "test_forms_core");  // the program file's name without its extension
  EXPECT_EQ(box.title, platform::Application->Title());
  EXPECT_FALSE(box.a_window_was_visible);
  EXPECT_EQ(platform::Application->MainForm(), ThrowingForm);
  ASSERT_NE(ThrowingForm->Image1, nullptr);

  // In a mouse handler: the box again, and the next event still arrives.
  ThrowingForm->Show();
  headless::view_of(*ThrowingForm->Image1).click(3, 4);
  ASSERT_EQ(backend().error_boxes.size(), 2u);
  EXPECT_EQ(backend().error_boxes[1].text, GetParam().shown);
  EXPECT_TRUE(backend().error_boxes[1].a_window_was_visible);
  EXPECT_EQ(ThrowingForm->releases, 1);
}

// A program's main block writes what leaves it with the same text as the box.
TEST_P(Exceptions, HaveTheSameTextOutsideAnyForm) {
  try {
    GetParam().raise();
    ADD_FAILURE() << "nothing was thrown";
  } catch (...) {
    EXPECT_EQ(platform::error_box_text(platform::handled_exception_message()), GetParam().shown);
  }
}

TEST(ErrorBoxText, AddsAFullStopUnlessTheMessageEndsWithOne) {
  const std::pair<std::string, std::string> cases[] = {
      {"Stream read error", "Stream read error."}, {"Done.", "Done."}, {"", "."}, {"Why?", "Why?."}, {"...", "..."}};
  for (const auto& [message, shown] : cases) EXPECT_EQ(platform::error_box_text(message), shown) << message;
}

TEST(ErrorBoxText, GoesToStandardOutputWithoutAWindowSystem) {
  platform::Application->Done();  // no window system from here on
  ::testing::internal::CaptureStdout();
  platform::Application->ShowException(platform::EOutOfMemory());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Out of memory.\n");
}

}  // namespace
