// The form (see forms.h): it applies its description, binding images and handlers by name,
// keeps the scrolled content just large enough for its images, and decides how the content
// follows the scroll bars: at once, or gliding after a step where the bar is Smooth.

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"
#include "platform/forms/scroll_layout.h"
#include "platform/forms/window_placement.h"

namespace platform {

TForm::TForm(const form_description& description)
    : window_(backend::application().create_window(*this)), description_(description) {}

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
  window_->set_caption(std::string(d.Caption));
  dpi_ = backend::application().screen_dpi();
  place_as_designed();
  apply_scroll_metrics();
  window_->set_color(d.Color);
  horizontal_.smooth = d.HorzScrollBar.Smooth;
  vertical_.smooth = d.VertScrollBar.Smooth;
  window_->set_tracking(backend::scroll_bar::horizontal, d.HorzScrollBar.Tracking);
  window_->set_tracking(backend::scroll_bar::vertical, d.VertScrollBar.Tracking);
  SetDoubleBuffered(d.DoubleBuffered);
  for (const image_description& image : d.Images) add_image(image);
}

void TForm::place_as_designed() {
  // On a screen with more pixels per inch than the form was designed for, the frame, title bar
  // and scroll bars grow: the form's size grows with them, so that its client area keeps its
  // room. Its place stays as designed where the window fits in the screen's work area, else it
  // moves and only then shrinks onto it; its images keep their places.
  const form_description& d = description_;
  const rect wanted = scaled_in_place({d.Left, d.Top, d.Left + d.Width, d.Top + d.Height}, d.PixelsPerInch, dpi_);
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
  image_owner& owner = *this;
  components_.push_back(std::make_unique<TImage>(owner, description));
  TImage& image = *components_.back();
  image.OnMouseDown = std::move(on_down);
  image.OnMouseUp = std::move(on_up);
  *field->second = &image;
  images_moved();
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

std::unique_ptr<backend::ImageView> TForm::create_view(backend::ImageClient& client, const std::string& name) {
  return window_->create_image(client, name);
}

void TForm::images_moved() {
  // The union of the images, from the content's origin.
  std::int32_t width = 0, height = 0;
  for (const auto& image : components_) {
    width = std::max(width, image->Left() + image->Width());
    height = std::max(height, image->Top() + image->Height());
  }
  window_->set_content_size(width, height);
}

void TForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  window_->set_outer_bounds(left, top, width, height);
}

void TForm::SetDoubleBuffered(bool double_buffered) {
  double_buffered_ = double_buffered;
  window_->set_double_buffered(double_buffered);
}

void TForm::Show() { window_->show(); }

TForm::scroll_axis& TForm::axis(backend::scroll_bar which) {
  return which == backend::scroll_bar::horizontal ? horizontal_ : vertical_;
}

void TForm::scroll_requested(backend::scroll_bar which, backend::scroll_action action, std::int32_t position,
                             backend::clock::time_point now) {
  scroll_glide& glide = axis(which).glide;
  // Held on an arrow or in the trough, the bar repeats its steps and finally stops; every one
  // of those steps glides on from where the content stands. Anything else moves at once.
  if (action == backend::scroll_action::step && axis(which).smooth && position != glide.position()) {
    glide.start(position, now);
    window_->start_frames();
    return;
  }
  glide.jump(position);
  window_->scroll_content(which, position);
  stop_frames_when_still();
}

void TForm::frame(backend::clock::time_point now) {
  for (const backend::scroll_bar which : {backend::scroll_bar::horizontal, backend::scroll_bar::vertical}) {
    scroll_glide& glide = axis(which).glide;
    if (!glide.gliding()) continue;
    const std::int32_t before = glide.position();
    if (glide.advance(now) != before) window_->scroll_content(which, glide.position());
  }
  stop_frames_when_still();
}

void TForm::stop_frames_when_still() {
  if (!horizontal_.glide.gliding() && !vertical_.glide.gliding()) window_->stop_frames();
}

void TForm::apply_scroll_metrics() { window_->set_line_step(line_step(dpi_, description_.PixelsPerInch)); }
void TForm::dpi_changed(std::int32_t dpi) {
  // The window system has already given the window its bounds on the new screen; the images
  // keep their picture pixels, so the content keeps its size, but the bars' room changes.
  if (dpi <= 0) return;
  dpi_ = dpi;
  apply_scroll_metrics();
  images_moved();
}

void TForm::publish(const std::string& name, TImage*& field) { image_fields_[name] = &field; }
void TForm::publish(const std::string& name, TNotifyEvent handler) { notify_handlers_[name] = std::move(handler); }
void TForm::publish(const std::string& name, TMouseEvent handler) { mouse_handlers_[name] = std::move(handler); }

}  // namespace platform
