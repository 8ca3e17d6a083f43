#pragma once
// The window half of our platform layer: the application object, the form and the image
// control that a program is built from: the program's interface, nothing else. They name no
// window system; what needs one goes through the backend interface (backend.h), which private
// adaptors in the core's sources implement, and which platform/qt, platform/win32 or
// platform/headless stands behind.
//
// A program derives its form class from TForm, publishes its component fields and handlers
// by name, and hands its form description (constant data, form_description below) to TForm's
// constructor; Application->CreateForm then applies the description and runs OnCreate.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/exception.h"
#include "platform/core/icon.h"
#include "platform/core/part_role.h"
#include "platform/core/rect.h"
#include "platform/core/shift_state.h"
#include "platform/graphics/picture.h"

namespace platform {

// The colour of text in windows; the desktop decides its value.
inline constexpr TColor clWindowText = 0x80000008;
// The character set of a font that takes the system's own.
inline constexpr std::int32_t default_charset = 1;

// The base of everything that can send an event.
class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y)>;

// A font as a form describes it. The form draws no text itself: it keeps the font as data.
struct TFont {
  std::string_view Name = "MS Sans Serif";
  std::int32_t Height = -11;  // negative: the character height in pixels without leading
  TColor Color = clWindowText;
  std::int32_t Charset = default_charset;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};

// A description that names a field or handler the form does not publish.
class EFormError : public Exception {
 public:
  explicit EFormError(const std::string& message) : Exception(message) {}
};

// The properties of one of a form's scroll bars.
struct scroll_bar_description {
  // A click on an arrow or in the trough scrolls in several small steps instead of one jump.
  bool Smooth = false;
  // The contents follow the thumb while it is dragged, not only when it is let go.
  bool Tracking = false;
};

// An image on the form. It shows its picture at its natural size, not stretched, at the
// top-left corner of its own area, so that its client coordinates are picture pixels.
struct image_description {
  std::string_view Name{};  // the published field that the new image is stored in
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 105;
  std::int32_t Height = 105;
  std::string_view OnMouseDown{};  // a published mouse handler, or none when empty
  std::string_view OnMouseUp{};
};

// What a form is made of when it is created. Every text and the image list are constant data
// of the program: the form refers to them, it does not copy them.
struct form_description {
  // The outer place and size as designed, frame and title bar included.
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 320;
  std::int32_t Height = 240;
  std::string_view Caption{};
  TColor Color = clBtnFace;
  TFont Font{};
  scroll_bar_description HorzScrollBar{};
  scroll_bar_description VertScrollBar{};
  // Paint the client area into an off-screen bitmap and copy it to the window in one block.
  bool DoubleBuffered = false;
  // The screen metrics the form was designed at: pixels per inch and the font's text height.
  std::int32_t PixelsPerInch = 96;
  std::int32_t TextHeight = 13;
  // A published notify handler run once the form has been created, or none when empty.
  std::string_view OnCreate{};
  std::span<const image_description> Images{};
};

// A part of an image that works as a control: its area in picture pixels (all four edges
// inside, as the program's own hit test counts them), what it is and its name.
struct image_part {
  rect area;
  part_role role = part_role::push_button;
  std::string name;
};

// The parts of an image that the keyboard, screen readers and touch reach, as the program
// describes them: each part; the sections that Tab and Shift+Tab go through, in order, each the
// parts it holds in the order that Home, End and a screen reader take them; and whether a part
// is on now. Whatever reaches a part presses it as the mouse does: a press of the left button
// at its middle, then the release there, to the image's own handlers.
struct image_parts {
  std::string name;  // what the image as a whole is, for a screen reader
  std::vector<image_part> parts;
  std::vector<std::vector<std::int32_t>> sections;
  std::function<bool(std::int32_t part)> checked;
};

class TForm;
class TApplication;
class form_view;

namespace backend {
struct peer;  // reaches the backend's objects (backend_peer.h)
}

// A control that shows a picture at its natural size, not stretched, at the top-left corner
// of its own area; its client coordinates are therefore picture pixels, at every zoom of the
// form's view.
class TImage : public TObject {
 public:
  // Made by the form that holds it, as its description says, in the form's view.
  TImage(form_view& view, const image_description& description);
  ~TImage() override;
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  // The picture; a load, a conversion or a clear repaints the whole image.
  TPicture& Picture() noexcept { return picture_; }
  // The canvas of the picture's bitmap; every fill on it repaints just the filled rectangle.
  TCanvas& Canvas() noexcept { return picture_.Bitmap().Canvas(); }

  // The place and size in the form's scrolled content, in picture pixels.
  std::int32_t Left() const noexcept { return left_; }
  std::int32_t Top() const noexcept { return top_; }
  std::int32_t Width() const noexcept { return width_; }
  std::int32_t Height() const noexcept { return height_; }
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);

  // The parts of the picture that work as controls (none until set): the keyboard moves among
  // them, a screen reader reads and presses them, and a touch presses what it lands on.
  void SetParts(image_parts parts);

  // A press of any mouse button, and its release; X and Y are client coordinates, and the
  // release of a left press reaches the image even outside it. An exception that leaves a
  // handler is shown in the application's error box, and the program goes on.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

 private:
  friend struct backend::peer;
  class view_adaptor;  // the image as the form's view sees it (image.cpp)
  void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

  TPicture picture_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::unique_ptr<view_adaptor> adaptor_;  // made once the bounds are known
};

// A top-level window whose client area scrolls automatically: scroll bars appear while an
// image reaches beyond the client area. Its view zooms too (Ctrl with the wheel, Ctrl+Plus,
// Ctrl+Minus, Ctrl+0), so that the picture shows larger or smaller; the images and the
// coordinates their handlers receive stay in picture pixels.
class TForm : public TObject {
 public:
  // `description` is applied by Create, not here.
  explicit TForm(const form_description& description);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Applies the description to this form, binding its handlers and images by name among
  // those the form class published (EFormError names one it did not), then runs OnCreate. An
  // exception leaving OnCreate is shown by the application's error box and the creation goes
  // on.
  void Create();

  // Outer position and size, title bar and borders included where the desktop draws them.
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

  const TFont& Font() const noexcept { return description_.Font; }

  // Paint the client area into an off-screen bitmap and copy it to the window in one block.
  bool DoubleBuffered() const noexcept { return double_buffered_; }
  void SetDoubleBuffered(bool double_buffered);

  void Show();

 protected:
  // Names a component field for the description: the image `name` it describes is stored in
  // `field`.
  void publish(const std::string& name, TImage*& field);
  // Names a handler for the description's events.
  void publish(const std::string& name, TNotifyEvent handler);
  void publish(const std::string& name, TMouseEvent handler);
  // Names a member function of the form class F as a handler, called on this form:
  // publish("starten", &TForm1::starten).
  template <typename F>
  void publish(const std::string& name, void (F::*handler)(TObject* Sender)) {
    publish(name, TNotifyEvent(std::bind_front(handler, static_cast<F*>(this))));
  }
  template <typename F>
  void publish(const std::string& name, void (F::*handler)(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                                           std::int32_t X, std::int32_t Y)) {
    publish(name, TMouseEvent(std::bind_front(handler, static_cast<F*>(this))));
  }

 private:
  friend struct backend::peer;
  class window_adaptor;  // the form's side of its window, with the view (form.cpp)

  // Applying the description (form.cpp).
  void apply_description();
  // Turns the designed place and size into the window's outer bounds, scaled for the
  // screen's dpi and fitted to its work area (window_placement.h): the one place where the
  // design meets the screen.
  void place_as_designed();
  void add_image(const image_description& description);
  // The handler published as `name`, for the event `event`; EFormError when there is none.
  const TNotifyEvent& notify_handler(std::string_view name, const std::string& event) const;
  const TMouseEvent& mouse_handler(std::string_view name, const std::string& event) const;

  std::unique_ptr<window_adaptor> window_;  // made first, freed last
  form_description description_;
  bool double_buffered_ = false;
  TNotifyEvent on_create_;

  std::map<std::string, TImage**, std::less<>> image_fields_;
  std::map<std::string, TNotifyEvent, std::less<>> notify_handlers_;
  std::map<std::string, TMouseEvent, std::less<>> mouse_handlers_;
  std::vector<std::unique_ptr<TImage>> components_;
};

// The program's application object: it starts the window system, creates the forms, runs
// the message loop and shows exceptions in the standard error box.
class TApplication {
 public:
  TApplication() = default;
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts the window system. The program's command line is not handed on.
  void Initialize();
  // Creates a form of class F and stores it in `reference` before its description is applied
  // and OnCreate runs; the first form created becomes the main form once its creation has
  // finished. The application owns it.
  template <typename F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>();
    reference = form.get();
    TForm& created = adopt(std::move(form));
    created.Create();
    if (!main_form_) main_form_ = &created;
  }
  // Shows the main form and runs the message loop until the main form is closed.
  void Run();
  // Frees every form (the main one included) and stops the window system.
  void Done();
  // Frees every form; a program does it at its end, tests between cases.
  void FreeForms();

  TForm* MainForm() const noexcept { return main_form_; }
  // The program file's name without its directory and extension: it titles the error box.
  std::string Title() const;
  // The icon of every form; `icon`'s data must outlive the application.
  void SetIcon(const icon_picture& icon);

  // Shows the error box for `error`: its message with a full stop added unless it ends with
  // one, a stop icon, one OK button, titled with Title(), owned by no window.
  void ShowException(const std::exception& error);
  // Inside a catch block: shows the exception being handled as ShowException does (memory
  // that could not be had shows as EOutOfMemory).
  void HandleException();

 private:
  TForm& adopt(std::unique_ptr<TForm> form);

  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool running_ = false;  // between Initialize and Done
};

// The one application object of the program.
extern TApplication* const Application;

// The text the error box shows for `message`: a full stop is added unless it ends with one.
std::string error_box_text(const std::string& message);

}  // namespace platform
