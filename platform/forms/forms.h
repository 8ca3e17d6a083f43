#pragma once
// The window half of our platform layer: the application object, the form and the image
// control that a program is built from. They name no window system: everything here is plain
// C++, and what needs a window system goes through the backend interface (backend.h), which
// platform/qt, platform/win32 or platform/headless implements.
//
// A program derives its form class from TForm, publishes its component fields and handlers
// by name, and hands its form description to TForm's constructor; Application->CreateForm
// then streams the description in and runs OnCreate.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/icon.h"
#include "platform/core/shift_state.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_description.h"
#include "platform/graphics/picture.h"

namespace platform {

// The colour of text in windows; the desktop decides its value.
inline constexpr TColor clWindowText = 0x80000008;

// The base of everything that can send an event.
class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y)>;

struct TFont {
  std::string Name = "MS Sans Serif";
  std::int32_t Height = -11;  // negative: the character height in pixels without leading
  TColor Color = clWindowText;
  std::int32_t Charset = 1;  // the default character set
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};

class TForm;
class TApplication;

// A control that shows a picture at its natural size, not stretched, at the top-left corner
// of its own area; its client coordinates are therefore picture pixels.
class TImage : public TObject, private backend::ImageClient {
 public:
  TImage(TForm& owner, std::string name);
  ~TImage() override;
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  const std::string& Name() const noexcept { return name_; }
  TForm& Owner() noexcept { return owner_; }

  TPicture& Picture() noexcept { return picture_; }
  // The canvas of the picture's bitmap; every fill on it repaints just the filled rectangle.
  TCanvas& Canvas() noexcept { return picture_.Bitmap().Canvas(); }

  std::int32_t Left() const noexcept { return left_; }
  std::int32_t Top() const noexcept { return top_; }
  std::int32_t Width() const noexcept { return width_; }
  std::int32_t Height() const noexcept { return height_; }
  void SetLeft(std::int32_t left);
  void SetTop(std::int32_t top);
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);

  // A press of any mouse button, and its release; X and Y are client coordinates, and the
  // release of a left press reaches the image even outside it. An exception that leaves a
  // handler is shown in the application's error box, and the program goes on.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  // The backend's view of this image.
  backend::ImageView& view() noexcept { return *view_; }

 private:
  void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // What the backend's view calls.
  const TBitmap& picture() const override { return picture_.Bitmap(); }
  void mouse_down(const backend::mouse_event& event) override { deliver(OnMouseDown, event); }
  void mouse_up(const backend::mouse_event& event) override { deliver(OnMouseUp, event); }
  void deliver(const TMouseEvent& handler, const backend::mouse_event& event);

  TForm& owner_;
  std::string name_;
  TPicture picture_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 105;
  std::int32_t height_ = 105;
  std::unique_ptr<backend::ImageView> view_;
};

// The properties of one of a form's scroll bars.
class TControlScrollBar {
 public:
  TControlScrollBar(TForm& form, backend::scroll_bar which) : form_(form), which_(which) {}

  // A click on an arrow or in the trough scrolls in several small steps instead of one jump.
  bool Smooth() const noexcept { return smooth_; }
  void SetSmooth(bool smooth);
  // The contents follow the thumb while it is dragged, not only when it is let go.
  bool Tracking() const noexcept { return tracking_; }
  void SetTracking(bool tracking);

 private:
  TForm& form_;
  backend::scroll_bar which_;
  bool smooth_ = false;
  bool tracking_ = false;
};

// A top-level window whose client area scrolls automatically: scroll bars appear while a
// child control reaches beyond the client area.
class TForm : public TObject {
 public:
  // `description` is the form's description text; it is read by Create, not here.
  explicit TForm(std::string_view description);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Streams the description into this form (raising EFormError on a name it does not know),
  // then runs OnCreate. An exception leaving OnCreate is shown by the application's error box
  // and the creation goes on.
  void Create();

  const std::string& Name() const noexcept { return name_; }
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(const std::string& caption);

  // Outer position and size, title bar and borders included where the desktop draws them.
  std::int32_t Left() const noexcept { return left_; }
  std::int32_t Top() const noexcept { return top_; }
  std::int32_t Width() const noexcept { return width_; }
  std::int32_t Height() const noexcept { return height_; }
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // The size of the client area, scroll bars excluded, as it is now.
  std::int32_t ClientWidth() const;
  std::int32_t ClientHeight() const;

  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& font);

  TControlScrollBar& HorzScrollBar() noexcept { return horz_scroll_bar_; }
  TControlScrollBar& VertScrollBar() noexcept { return vert_scroll_bar_; }

  // Paint the client area into an off-screen bitmap and copy it to the window in one block.
  bool DoubleBuffered() const noexcept { return double_buffered_; }
  void SetDoubleBuffered(bool double_buffered);

  bool Visible() const;
  void Show();
  void Close();

  TNotifyEvent OnCreate;

  // The backend's window of this form.
  backend::FormWindow& window() noexcept { return *window_; }

 protected:
  // Names a component field for the description: the object `name` it creates is stored in
  // `field`. Only images are known components.
  void publish(const std::string& name, TImage*& field);
  // Names a handler for the description's event properties.
  void publish(const std::string& name, TNotifyEvent handler);
  void publish(const std::string& name, TMouseEvent handler);

 private:
  friend class TControlScrollBar;
  // Streaming the description in (form_streaming.cpp).
  void apply(const object_description& object);
  void apply_image(TImage& image, const object_description& object);

  std::unique_ptr<backend::FormWindow> window_;  // made first, freed last
  std::string description_;
  std::string name_;
  std::string caption_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 320;
  std::int32_t height_ = 240;
  TColor color_ = clBtnFace;
  TFont font_;
  TControlScrollBar horz_scroll_bar_{*this, backend::scroll_bar::horizontal};
  TControlScrollBar vert_scroll_bar_{*this, backend::scroll_bar::vertical};
  bool double_buffered_ = false;

  std::map<std::string, TImage**> image_fields_;
  std::map<std::string, TNotifyEvent> notify_handlers_;
  std::map<std::string, TMouseEvent> mouse_handlers_;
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
  // Creates a form of class F and stores it in `reference` before its description is read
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
