// The form (see forms.h): it applies its description, binding images and handlers by name,
// and places its window as designed. Its window reports to its view (form_view.h), which
// decides what the client area shows.

#include <cstdint>
#include <string>

#include "platform/forms/backend.h"
#include "platform/forms/backend_peer.h"
#include "platform/forms/form_view.h"
#include "platform/forms/forms.h"
#include "platform/forms/window_placement.h"

namespace platform {

// The form's side of its window: the backend's window, and the view its reports go to.
class TForm::window_adaptor final : public backend::WindowClient {
 public:
  window_adaptor() : window_(backend::application().create_window(*this)), view_(*window_) {}
  window_adaptor(const window_adaptor&) = delete;
  window_adaptor& operator=(const window_adaptor&) = delete;
  ~window_adaptor() = default;

  backend::FormWindow& window() { return *window_; }
  form_view& view() { return view_; }

  void client_changed(const backend::client_area& area) override { view_.client_changed(area); }
  void bar_requested(backend::scroll_bar which, const backend::bar_request& request,
                     backend::clock::time_point now) override {
    view_.bar_requested(which, request, now);
  }
  void wheel_turned(const backend::wheel_event& event, backend::clock::time_point now) override {
    view_.wheel_turned(event, now);
  }
  bool key_pressed(const backend::key_event& event, backend::clock::time_point now) override {
    return view_.key_pressed(event, now);
  }
  bool key_released(const backend::key_event& event, backend::clock::time_point now) override {
    return view_.key_released(event, now);
  }
  void keyboard_lost() override { view_.keyboard_lost(); }
  void frame(backend::clock::time_point now) override { view_.frame(now); }
  void dpi_changed(std::int32_t dpi) override { view_.dpi_changed(dpi); }

 private:
  std::unique_ptr<backend::FormWindow> window_;  // the view tells it what to show
  form_view view_;
};

backend::FormWindow& backend::peer::of(TForm& form) noexcept { return form.window_->window(); }

TForm::TForm(const form_description& description)
    : window_(std::make_unique<window_adaptor>()), description_(description) {}

TForm::~TForm() {
  // The components go first: each frees its view while the window still exists.
  components_.clear();
  window_.reset();
}

void TForm::Create() {
  apply_description();
  if (!on_create_) return;
  try {
    on_create_(this);
  } catch (...) {
    Application->HandleException();
  }
}

void TForm::apply_description() {
  const form_description& d = description_;
  if (!d.OnCreate.empty()) on_create_ = notify_handler(d.OnCreate, "OnCreate");
  backend::FormWindow& window = window_->window();
  form_view& view = window_->view();
  window.set_caption(std::string(d.Caption));
  view.set_bar_options(backend::scroll_bar::horizontal, d.HorzScrollBar.Smooth, d.HorzScrollBar.Tracking);
  view.set_bar_options(backend::scroll_bar::vertical, d.VertScrollBar.Smooth, d.VertScrollBar.Tracking);
  view.set_dpi(backend::application().screen_dpi(), d.PixelsPerInch);
  place_as_designed();
  window.set_color(d.Color);
  SetDoubleBuffered(d.DoubleBuffered);
  for (const image_description& image : d.Images) add_image(image);
}

void TForm::place_as_designed() {
  // On a screen with more pixels per inch than the form was designed for, the frame, title bar
  // and scroll bars grow: the form's size grows with them, so that its client area keeps its
  // room. Its place stays as designed where the window fits in the screen's work area, else it
  // moves and only then shrinks onto it; its images keep their places.
  const form_description& d = description_;
  const rect wanted = scaled_in_place({d.Left, d.Top, d.Left + d.Width, d.Top + d.Height}, d.PixelsPerInch,
                                      backend::application().screen_dpi());
  const rect outer = fitted_to_work_area(wanted, backend::application().work_area(wanted));
  SetBounds(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
}

void TForm::add_image(const image_description& description) {
  const auto field = image_fields_.find(description.Name);
  if (field == image_fields_.end())
    throw EFormError("The form has no field named '" + std::string(description.Name) + "' for an image");
  // Both names are checked before the image is made.
  const std::string name(description.Name);
  TMouseEvent on_down, on_up;
  if (!description.OnMouseDown.empty()) on_down = mouse_handler(description.OnMouseDown, name + ".OnMouseDown");
  if (!description.OnMouseUp.empty()) on_up = mouse_handler(description.OnMouseUp, name + ".OnMouseUp");
  components_.push_back(std::make_unique<TImage>(window_->view(), description));
  TImage& image = *components_.back();
  image.OnMouseDown = std::move(on_down);
  image.OnMouseUp = std::move(on_up);
  *field->second = &image;
}

const TNotifyEvent& TForm::notify_handler(std::string_view name, const std::string& event) const {
  const auto found = notify_handlers_.find(name);
  if (found == notify_handlers_.end())
    throw EFormError("The form has no handler named '" + std::string(name) + "' for " + event);
  return found->second;
}

const TMouseEvent& TForm::mouse_handler(std::string_view name, const std::string& event) const {
  const auto found = mouse_handlers_.find(name);
  if (found == mouse_handlers_.end())
    throw EFormError("The form has no mouse handler named '" + std::string(name) + "' for " + event);
  return found->second;
}

void TForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  window_->window().set_outer_bounds(left, top, width, height);
}

void TForm::SetDoubleBuffered(bool double_buffered) {
  double_buffered_ = double_buffered;
  window_->window().set_double_buffered(double_buffered);
}

void TForm::Show() { window_->window().show(); }

void TForm::publish(const std::string& name, TImage*& field) { image_fields_[name] = &field; }
void TForm::publish(const std::string& name, TNotifyEvent handler) { notify_handlers_[name] = std::move(handler); }
void TForm::publish(const std::string& name, TMouseEvent handler) { mouse_handlers_[name] = std::move(handler); }

}  // namespace platform
