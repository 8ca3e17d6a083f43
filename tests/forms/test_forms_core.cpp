// The forms core on the headless backend: a form made from its description, with its image
// and handlers bound by name (and a name the form does not publish), the designed size scaled
// for the screen and placed in its work area, a move to a screen of another dpi, the scrolled
// content's size, what an image repaints, which press captures the pointer, the thumb with and
// without Tracking, the glide of the content after a step, the order of CreateForm, an
// exception in OnCreate or in a mouse handler shown in the error box while the program goes
// on, and the box's text and title.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "tests/bitmap/bmp_builder.h"

namespace {

using platform::TShiftState;
using platform::backend::bar_gesture;
using platform::backend::scroll_bar;
using std::chrono::milliseconds;
namespace headless = platform::headless;
namespace fs = std::filesystem;

// A form whose description is given by the test; it publishes two images and a few
// handlers, and records what they are called with.
class TTestForm : public platform::TForm {
 public:
  explicit TTestForm(const platform::form_description& description) : TForm(description) {
    publish("Image1", Image1);
    publish("Image2", Image2);
    publish("created", &TTestForm::on_create);
    publish("pressed", &TTestForm::pressed);
    publish("released", &TTestForm::released);
  }

  struct handler_call {
    bool down;
    platform::TObject* sender;
    platform::TMouseButton button;
    TShiftState shift;
    std::int32_t x, y;
  };

  platform::TImage* Image1 = nullptr;
  platform::TImage* Image2 = nullptr;
  int created = 0;
  std::vector<handler_call> calls;

 private:
  void on_create(platform::TObject*) { ++created; }
  void pressed(platform::TObject* sender, platform::TMouseButton button, TShiftState shift, std::int32_t x,
               std::int32_t y) {
    record(true, sender, button, shift, x, y);
  }
  void released(platform::TObject* sender, platform::TMouseButton button, TShiftState shift, std::int32_t x,
                std::int32_t y) {
    record(false, sender, button, shift, x, y);
  }
  void record(bool down, platform::TObject* sender, platform::TMouseButton button, TShiftState shift, std::int32_t x,
              std::int32_t y) {
    calls.push_back({down, sender, button, shift, x, y});
  }
};

constexpr platform::image_description one_image[] = {
    {.Name = "Image1",
     .Left = 4,
     .Top = 5,
     .Width = 400,
     .Height = 90,
     .OnMouseDown = "pressed",
     .OnMouseUp = "released"},
};

// Smooth only horizontally, so that each axis shows one side of the glide.
constexpr platform::form_description full_description = {
    .Left = 10,
    .Top = 20,
    .Width = 300,
    .Height = 200,
    .Caption = "It's = ok",
    .Color = platform::clRed,
    .Font = {.Name = "Sans", .Height = -13, .Bold = true, .Italic = true},
    .HorzScrollBar = {.Smooth = true},
    .VertScrollBar = {.Tracking = true},
    .OnCreate = "created",
    .Images = one_image,
};

class FormsCore : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application->Initialize();
    backend().reset();
  }
  void TearDown() override { platform::Application->FreeForms(); }
  static headless::Application& backend() { return headless::application(); }
};

TEST_F(FormsCore, TheDescriptionMakesTheWindowAndBindsTheImageAndHandlersByName) {
  TTestForm form(full_description);
  form.Create();
  const headless::Window& window = headless::window_of(form);
  EXPECT_EQ(window.caption, "It's = ok");
  EXPECT_EQ(window.outer, (platform::rect{10, 20, 310, 220}));
  EXPECT_EQ(window.color, platform::clRed);
  EXPECT_EQ(form.Font().Name, "Sans");
  EXPECT_EQ(form.Font().Height, -13);
  EXPECT_TRUE(form.Font().Bold && form.Font().Italic && !form.Font().Underline);
  EXPECT_EQ(form.created, 1);

  ASSERT_NE(form.Image1, nullptr);
  EXPECT_EQ(form.Image2, nullptr);  // published, but not described
  headless::ImageView& image = headless::view_of(*form.Image1);
  EXPECT_EQ(image.name(), "Image1");
  EXPECT_EQ(image.placement.content, (platform::rect{4, 5, 404, 95}));
  EXPECT_EQ(window.bar(scroll_bar::horizontal).extent, 404);
  EXPECT_EQ(window.bar(scroll_bar::vertical).extent, 95);

  // The mouse path: what the window system hands in, in the client area's pixels, reaches the
  // bound handlers in the image's own, with its button and shift state.
  image.mouse_down({platform::mbLeft, {platform::ssShift, platform::ssLeft}, 12, 7});
  image.mouse_up({platform::mbLeft, {platform::ssShift}, 1500, -30});
  ASSERT_EQ(form.calls.size(), 2u);
  EXPECT_TRUE(form.calls[0].down && !form.calls[1].down);
  EXPECT_EQ(form.calls[0].sender, form.Image1);
  EXPECT_EQ(form.calls[0].button, platform::mbLeft);
  EXPECT_EQ(form.calls[0].shift, (TShiftState{platform::ssShift, platform::ssLeft}));
  EXPECT_EQ(form.calls[0].x, 8);
  EXPECT_EQ(form.calls[0].y, 2);
  EXPECT_EQ(form.calls[1].shift, TShiftState{platform::ssShift});
  EXPECT_EQ(form.calls[1].x, 1496);
  EXPECT_EQ(form.calls[1].y, -35);
}

// A left press holds the pointer for its image until its release, which reaches the handler
// wherever it happens; the release of any other button reaches it only over the part of the
// image that is shown, as does a left release once the window system took the capture away.
TEST_F(FormsCore, OnlyALeftPressCapturesThePointer) {
  TTestForm form(full_description);
  form.Create();
  headless::ImageView& image = headless::view_of(*form.Image1);
  ASSERT_EQ(image.placement.visible, (platform::rect{4, 5, 300, 95}));
  struct capture_case {
    const char* name;
    platform::TMouseButton button;
    bool lose_capture;       // the window system takes the capture away before the release
    std::int32_t release_x;  // in the client area; 299 is the image's last shown column
    bool captured, release_arrives;
  };
  const capture_case cases[] = {
      {"left, released far outside", platform::mbLeft, false, 2000, true, true},
      {"left, capture lost, released outside", platform::mbLeft, true, 2000, true, false},
      {"left, capture lost, released over the image", platform::mbLeft, true, 299, true, true},
      {"right, released outside", platform::mbRight, false, 300, false, false},
      {"right, released over the image", platform::mbRight, false, 299, false, true},
      {"middle, released outside", platform::mbMiddle, false, 3, false, false},
  };
  for (const capture_case& c : cases) {
    SCOPED_TRACE(c.name);
    form.calls.clear();
    image.mouse_down({c.button, {}, 50, 50});
    EXPECT_EQ(image.captured, c.captured);
    if (c.lose_capture) image.lose_capture();
    image.mouse_up({c.button, {}, c.release_x, 50});
    EXPECT_FALSE(image.captured);
    EXPECT_EQ(form.calls.size(), c.release_arrives ? 2u : 1u);
  }
}

// With Tracking the content follows the thumb while it is dragged; without it, only once it is
// let go. A thumb dragged beyond the bar's end stops the content at the end.
TEST_F(FormsCore, TheContentFollowsADraggedThumbOnlyWithTracking) {
  TTestForm form(full_description);  // Tracking only vertically
  form.Create();
  headless::Window& window = headless::window_of(form);
  form.Image1->SetWidth(1000);
  form.Image1->SetHeight(1000);
  window.request(scroll_bar::horizontal, {bar_gesture::drag, 50});
  window.request(scroll_bar::vertical, {bar_gesture::drag, 60});
  EXPECT_EQ(window.scrolled, (std::array<std::int32_t, 2>{0, 60}));
  window.request(scroll_bar::horizontal, {bar_gesture::drop, 70});
  EXPECT_EQ(window.scrolled[0], 70);
  EXPECT_EQ(window.bar(scroll_bar::horizontal).position, 70);
  window.request(scroll_bar::vertical, {bar_gesture::drag, 5000});
  EXPECT_EQ(window.scrolled[1], 1005 - 200);
  EXPECT_EQ(headless::view_of(*form.Image1).placement.content.top, 5 - (1005 - 200));
}

constexpr platform::image_description unknown_field[] = {{.Name = "Image3"}};
constexpr platform::image_description unknown_mouse_handler[] = {{.Name = "Image1", .OnMouseUp = "muis_op"}};
constexpr platform::image_description notify_handler_for_the_mouse[] = {{.Name = "Image1", .OnMouseDown = "created"}};
constexpr platform::image_description natural_size_image[] = {{.Name = "Image1", .Width = 745, .Height = 900}};

// The designed size is scaled by the screen's dpi / 96 (whole pixels, the fraction dropped);
// the designed place and the image's bounds stay, so the picture keeps its natural size.
TEST_F(FormsCore, TheDesignedSizeGrowsWithTheScreensDpi) {
  struct screen_case {
    int dpi;
    std::int32_t width, height;  // designed
    platform::rect outer;        // on that screen
  };
  const screen_case cases[] = {
      {96, 728, 525, {192, 158, 192 + 728, 158 + 525}},
      {120, 728, 525, {192, 158, 192 + 910, 158 + 656}},
      {144, 728, 525, {192, 158, 192 + 1092, 158 + 787}},
      {192, 300, 200, {192, 158, 192 + 600, 158 + 400}},
  };
  for (const screen_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
    backend().dpi = c.dpi;
    TTestForm form({.Left = 192, .Top = 158, .Width = c.width, .Height = c.height, .Images = natural_size_image});
    form.Create();
    EXPECT_EQ(headless::window_of(form).outer, c.outer);
    EXPECT_EQ(headless::view_of(*form.Image1).placement.content, (platform::rect{0, 0, 745, 900}));
  }
}

// The form asks for the work area of its scaled place and lies inside it: at 175 % on a
// 1920 x 1080 screen less its taskbar, 1274 x 918 moves up from 192,158.
TEST_F(FormsCore, TheFormIsPlacedInsideTheWorkAreaOfItsScaledPlace) {
  backend().dpi = 168;
  TTestForm form({.Left = 192, .Top = 158, .Width = 728, .Height = 525, .Images = natural_size_image});
  form.Create();
  ASSERT_EQ(backend().work_area_asked_for.size(), 1u);
  EXPECT_EQ(backend().work_area_asked_for[0], (platform::rect{192, 158, 192 + 1274, 158 + 918}));
  EXPECT_EQ(headless::window_of(form).outer, (platform::rect{192, 122, 192 + 1274, 1040}));
}

// Moved to a screen of another dpi, the window keeps the bounds the window system gave it
// there (the core does not place it again) and is told again what its bars depend on.
TEST_F(FormsCore, AMoveToAScreenOfAnotherDpiKeepsTheBoundsTheWindowSystemGave) {
  TTestForm form({.Left = 192, .Top = 158, .Width = 728, .Height = 525, .Images = natural_size_image});
  form.Create();
  headless::Window& window = headless::window_of(form);
  EXPECT_EQ(window.bar(scroll_bar::vertical).line_step, 20);
  const platform::rect suggested = {300, 200, 300 + 1092, 200 + 787};
  window.move_to_screen(144, suggested);
  EXPECT_EQ(window.outer, suggested);
  EXPECT_EQ(window.bar(scroll_bar::vertical).line_step, 30);
  EXPECT_EQ(window.bar(scroll_bar::horizontal).extent, 745);
  EXPECT_EQ(window.bar(scroll_bar::vertical).extent, 900);
  EXPECT_EQ(headless::view_of(*form.Image1).placement.content, (platform::rect{0, 0, 745, 900}));
  EXPECT_EQ(backend().work_area_asked_for.size(), 1u);
}

TEST_F(FormsCore, ANameTheFormDoesNotPublishFailsTheCreationWithAClearMessage) {
  const struct {
    const char* name;
    platform::form_description description;
    const char* message;
  } cases[] = {
      {"unknown OnCreate", {.OnCreate = "starten"}, "The form has no handler named 'starten' for OnCreate"},
      {"unknown mouse handler",
       {.Images = unknown_mouse_handler},
       "The form has no mouse handler named 'muis_op' for Image1.OnMouseUp"},
      {"a notify handler for a mouse event",
       {.Images = notify_handler_for_the_mouse},
       "The form has no mouse handler named 'created' for Image1.OnMouseDown"},
      {"unknown field", {.Images = unknown_field}, "The form has no field named 'Image3' for an image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTestForm form(c.description);
    try {
      form.Create();
      ADD_FAILURE() << "the description was accepted";
    } catch (const platform::EFormError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_EQ(form.created, 0);
    EXPECT_EQ(form.Image1, nullptr);
  }
  EXPECT_TRUE(backend().error_boxes.empty());
}

constexpr platform::image_description two_images[] = {
    {.Name = "Image1", .Left = 4, .Top = 5, .Width = 400, .Height = 90},
    {.Name = "Image2", .Left = 30, .Top = 200, .Width = 10, .Height = 10},
};

TEST_F(FormsCore, TheScrolledContentHoldsEveryImageAndFollowsTheirBounds) {
  TTestForm form({.Images = two_images});
  form.Create();
  const headless::Window& window = headless::window_of(form);
  const auto content = [&] {
    return std::pair{window.bar(scroll_bar::horizontal).extent, window.bar(scroll_bar::vertical).extent};
  };
  EXPECT_EQ(content(), std::pair(404, 210));
  form.Image1->SetWidth(10);
  EXPECT_EQ(content(), std::pair(40, 210));
  form.Image2->SetHeight(-3);  // no size below nothing; its place still counts
  EXPECT_EQ(headless::view_of(*form.Image2).placement.content, (platform::rect{30, 200, 40, 200}));
  EXPECT_EQ(content(), std::pair(40, 200));
}

// A picture file of 2 x 2 pixels with 8 bits per pixel, in a folder of its own.
class picture_file {
 public:
  picture_file() {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("forms_core_" + std::to_string(random()));
    fs::create_directories(folder_);
    bmp_test::bmp_description picture;
    picture.width = 2;
    picture.height = 2;
    picture.bits = 8;
    picture.colours_used = 2;
    picture.palette = {{10, 20, 30}, {40, 50, 60}};
    picture.pixels = {0, 1, 0, 0, 1, 0, 0, 0};  // two rows of two indices, each padded to four bytes
    const std::vector<std::uint8_t> bytes = bmp_test::make_bmp(picture);
    std::ofstream(path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~picture_file() { fs::remove_all(folder_); }
  std::string path() const { return (folder_ / "picture.bmp").string(); }

 private:
  fs::path folder_;
};

TEST_F(FormsCore, AnImageRepaintsWholeWhenItsPictureChangesAsAWholeOrItsBoundsChange) {
  TTestForm form(full_description);
  form.Create();
  platform::TImage& image = *form.Image1;
  headless::ImageView& view = headless::view_of(image);
  const picture_file file;
  // The client area is the window's 300 x 200; the image at 4,5 is shown up to its edge.
  const platform::rect shown{4, 5, 300, 95};
  ASSERT_EQ(view.placement.visible, shown);

  // Loaded into an image whose bounds stay as they are, the picture is still shown whole.
  view.repainted.clear();
  image.Picture().LoadFromFile(file.path());
  EXPECT_EQ(view.repainted, std::vector<platform::rect>{shown});
  // The backend is shown 24 bits a pixel or nothing: the 8-bit picture shows once converted.
  EXPECT_EQ(view.picture_area(), platform::rect{});
  image.Picture().Bitmap().SetPixelFormat(platform::pf24bit);
  EXPECT_EQ(view.repainted.size(), 2u);
  EXPECT_EQ(view.picture_area(), (platform::rect{4, 5, 6, 7}));
  EXPECT_EQ(view.one_to_one(), &image.Picture().Bitmap());
  image.Picture().Bitmap().SetPixelFormat(platform::pf24bit);  // already 24 bits: no change
  image.SetWidth(400);                                         // the width it has
  EXPECT_EQ(view.repainted.size(), 2u);
  image.SetWidth(2);
  ASSERT_EQ(view.repainted.size(), 3u);
  EXPECT_EQ(view.repainted.back(), (platform::rect{4, 5, 6, 95}));

  // A fill repaints just what it changed, clipped to the picture, where the client area shows it.
  view.repainted.clear();
  image.Canvas().FillRect({-5, 1, 10, 99});
  EXPECT_EQ(view.repainted, (std::vector<platform::rect>{{4, 6, 6, 7}}));

  // A load that fails leaves the picture empty, and that is shown too.
  EXPECT_THROW(image.Picture().LoadFromFile(file.path() + ".missing"), platform::Exception);
  EXPECT_TRUE(image.Picture().Bitmap().Empty());
  EXPECT_EQ(view.repainted.size(), 2u);
  EXPECT_EQ(view.picture_area(), platform::rect{});
}

// The glide, with times the test hands in: a large image in a client area of 999 x 500, so
// that a page is 999 pixels across and 500 down.
constexpr platform::image_description large_image[] = {{.Name = "Image1", .Width = 5000, .Height = 5000}};

class Glide : public FormsCore {
 protected:
  void SetUp() override {
    FormsCore::SetUp();
    platform::form_description description = full_description;
    description.Images = large_image;
    form_ = std::make_unique<TTestForm>(description);
    form_->Create();
    window().resize_client(999, 500);
  }
  void TearDown() override {
    form_.reset();
    FormsCore::TearDown();
  }
  headless::Window& window() { return headless::window_of(*form_); }
  // A moment `ms` milliseconds (fractions allowed) after the first request of the test.
  static platform::backend::clock::time_point at(double ms) {
    return start + std::chrono::duration_cast<platform::backend::clock::duration>(
                       std::chrono::duration<double, std::milli>(ms));
  }
  std::int32_t horizontal() { return window().scrolled[0]; }

  static constexpr platform::backend::clock::time_point start{std::chrono::seconds(100)};
  std::unique_ptr<TTestForm> form_;
};

TEST_F(Glide, AStepOnASmoothBarGlidesThereIn130MillisecondsFastAtFirst) {
  window().request(scroll_bar::horizontal, {bar_gesture::page_forward}, at(0));
  EXPECT_EQ(horizontal(), 0);                                     // no jump
  EXPECT_EQ(window().bar(scroll_bar::horizontal).position, 999);  // the bar shows where it goes
  EXPECT_TRUE(window().frames_wanted);
  // Ease-out: a quarter of the time covers 7/16 of the way, half of it 3/4.
  const std::pair<double, std::int32_t> frames[] = {{32.5, 437}, {65, 749}, {117, 989}, {130, 999}};
  for (const auto& [ms, position] : frames) {
    window().frame(at(ms));
    EXPECT_EQ(horizontal(), position) << ms << " ms";
    EXPECT_EQ(headless::view_of(*form_->Image1).placement.content.left, -position) << ms << " ms";
  }
  EXPECT_FALSE(window().frames_wanted);
}

TEST_F(Glide, AStepDuringAGlideGlidesOnFromWhereTheContentStands) {
  window().request(scroll_bar::horizontal, {bar_gesture::page_forward}, at(0));
  window().frame(at(65));
  ASSERT_EQ(horizontal(), 749);
  // A second step goes a page beyond the first one's target.
  window().request(scroll_bar::horizontal, {bar_gesture::page_forward}, at(65));
  EXPECT_EQ(horizontal(), 749);
  window().frame(at(65 + 32.5));
  EXPECT_EQ(horizontal(), 749 + 546);  // 7/16 of the 1249 pixels left
  window().frame(at(65 + 130));
  EXPECT_EQ(horizontal(), 1998);
  EXPECT_FALSE(window().frames_wanted);
}

TEST_F(Glide, AKeyStepsAsAClickOnTheBarsArrowDoes) {
  EXPECT_TRUE(window().press_key(platform::backend::key::right, {}, at(0)));
  EXPECT_EQ(horizontal(), 0);
  EXPECT_TRUE(window().frames_wanted);
  window().frame(at(130));
  EXPECT_EQ(horizontal(), 20);
}

TEST_F(Glide, AMoveOrAStepOnABarThatIsNotSmoothScrollsAtOnce) {
  // The vertical bar is not smooth: its steps jump.
  window().request(scroll_bar::vertical, {bar_gesture::page_forward}, at(0));
  EXPECT_EQ(window().scrolled[1], 500);
  EXPECT_FALSE(window().frames_wanted);

  // A drag, the wheel or the program moves the smooth bar's content at once too, and stops a
  // glide under way for good.
  window().request(scroll_bar::horizontal, {bar_gesture::page_forward}, at(0));
  window().frame(at(30));
  EXPECT_GT(horizontal(), 0);
  window().request(scroll_bar::horizontal, {bar_gesture::set, 40}, at(40));
  EXPECT_EQ(horizontal(), 40);
  EXPECT_FALSE(window().frames_wanted);
  window().frame(at(100));  // a frame that was on its way
  EXPECT_EQ(horizontal(), 40);
}

// A form class for CreateForm, whose OnCreate notes what it finds: whether the reference
// already points to it, which form is the main form, and whether the description was applied.
class TOrderForm;
TOrderForm* OrderForm = nullptr;

struct order_seen {
  bool reference_set;
  platform::TForm* main_form;
  bool description_applied;
};
std::vector<order_seen> order_log;

constexpr platform::image_description order_images[] = {{.Name = "Image1"}};

class TOrderForm : public platform::TForm {
 public:
  TOrderForm() : TForm({.OnCreate = "created", .Images = order_images}) {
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
  EXPECT_TRUE(order_log[0].description_applied);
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

constexpr platform::image_description throwing_images[] = {
    {.Name = "Image1", .OnMouseDown = "fail_mouse", .OnMouseUp = "count"},
};

class TThrowingForm : public platform::TForm {
 public:
  TThrowingForm() : TForm({.Caption = "x", .OnCreate = "fail", .Images = throwing_images}) {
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

struct thrown_case {
  const char* name;
  std::function<void()> raise;
  const char* shown;  // the error box's text

  // The case's name where GoogleTest shows a parameter.
  friend void PrintTo(const thrown_case& c, std::ostream* out) { *out << c.name; }
};

class Exceptions : public FormsCore, public ::testing::WithParamInterface<thrown_case> {};

INSTANTIATE_TEST_SUITE_P(
    FormsCore, Exceptions,
    ::testing::Values(thrown_case{"message_without_full_stop",
                                  [] { throw platform::Exception("Cannot open file HC-2.bmp"); },
                                  "Cannot open file HC-2.bmp."},
                      thrown_case{"message_with_full_stop", [] { throw platform::Exception("Already complete."); },
                                  "Already complete."},
                      thrown_case{"range_error", [] { throw platform::ERangeError(); }, "Range check error."},
                      thrown_case{"no_memory", [] { throw std::bad_alloc(); }, "Out of memory."},
                      thrown_case{"standard_exception", [] { throw std::runtime_error("Broken"); }, "Broken."},
                      thrown_case{"not_an_exception", [] { throw 42; }, "An unknown exception."}),
    [](const ::testing::TestParamInfo<thrown_case>& info) { return std::string(info.param.name); });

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
