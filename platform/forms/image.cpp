// The image control (see forms.h): its place in the form, its repaints, and the road of a
// mouse event from the backend's view to the handler, which the image guards.

#include <algorithm>
#include <string>

#include "platform/forms/forms.h"

namespace platform {

TImage::TImage(image_owner& owner, const image_description& description)
    : owner_(owner),
      left_(description.Left),
      top_(description.Top),
      width_(std::max(description.Width, 0)),
      height_(std::max(description.Height, 0)),
      view_(owner.create_view(*this, std::string(description.Name))) {
  view_->set_bounds(left_, top_, width_, height_);
  // A fill reports the rectangle it changed, already clipped to the picture: repaint just it.
  Canvas().OnChange = [this](const rect& changed) { view_->repaint(changed); };
  // A load, a conversion or a clear changes the picture as a whole.
  picture_.Bitmap().OnChange = [this] { view_->repaint_all(); };
}

TImage::~TImage() {
  Canvas().OnChange = nullptr;
  picture_.Bitmap().OnChange = nullptr;
}

const TBitmap& TImage::picture() const {
  // A picture in another format (loaded but not converted, as when the conversion fails for
  // want of memory) shows as none: the backends paint one pixel format only.
  static const TBitmap none;
  const TBitmap& bitmap = picture_.Bitmap();
  return bitmap.PixelFormat() == pf24bit ? bitmap : none;
}

void TImage::SetWidth(std::int32_t width) { set_bounds(left_, top_, width, height_); }
void TImage::SetHeight(std::int32_t height) { set_bounds(left_, top_, width_, height); }

void TImage::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  view_->set_bounds(left_, top_, width_, height_);
  view_->repaint_all();
  owner_.images_moved();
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
