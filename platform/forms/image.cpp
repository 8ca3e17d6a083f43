// The image control (see forms.h): its place in the form and the road of a mouse event from
// the backend's view to the handler, which the image guards.

#include <algorithm>

#include "platform/forms/forms.h"

namespace platform {

TImage::TImage(TForm& owner, std::string name)
    : owner_(owner), name_(std::move(name)), view_(owner.window().create_image(*this, name_)) {
  view_->set_bounds(left_, top_, width_, height_);
  // A fill reports the rectangle it changed, already clipped to the picture: repaint just it.
  Canvas().OnChange = [this](const rect& changed) { view_->repaint(changed); };
}

TImage::~TImage() { Canvas().OnChange = nullptr; }

void TImage::SetLeft(std::int32_t left) { set_bounds(left, top_, width_, height_); }
void TImage::SetTop(std::int32_t top) { set_bounds(left_, top, width_, height_); }
void TImage::SetWidth(std::int32_t width) { set_bounds(left_, top_, width, height_); }
void TImage::SetHeight(std::int32_t height) { set_bounds(left_, top_, width_, height); }

void TImage::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  view_->set_bounds(left_, top_, width_, height_);
  // The picture may have changed as a whole (a load, a conversion) before a new size is set.
  view_->repaint_all();
}

void TImage::deliver(const TMouseEvent& handler, const backend::mouse_event& event) {
  if (!handler) return;
  try {
    handler(this, event.button, event.shift, event.x, event.y);
  } catch (...) {
    Application->HandleException();
  }
}

}  // namespace platform
