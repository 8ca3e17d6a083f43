// The image control (see forms.h): its place in the form, its repaints, and the road of a
// mouse event from the form's view to the handler, which the image guards.

#include <algorithm>
#include <string>

#include "platform/forms/backend_peer.h"
#include "platform/forms/form_view.h"
#include "platform/forms/forms.h"

namespace platform {

// The image as the form's view sees it: its bounds, what it shows, and its handlers.
class TImage::view_adaptor final : public form_view::image {
 public:
  view_adaptor(TImage& image, form_view& view, const std::string& name)
      : image_(image), view_(view), slot_(view.add_image(*this, name)) {}
  view_adaptor(const view_adaptor&) = delete;
  view_adaptor& operator=(const view_adaptor&) = delete;
  ~view_adaptor() { view_.remove_image(slot_); }

  form_view& view() { return view_; }
  form_view::image_slot& slot() { return slot_; }

  rect bounds() const override {
    return {image_.left_, image_.top_, image_.left_ + image_.width_, image_.top_ + image_.height_};
  }
  const TBitmap& shown_picture() const override {
    // A picture in another format (loaded but not converted, as when the conversion fails for
    // want of memory) shows as none: the view draws one pixel format only.
    static const TBitmap none;
    const TBitmap& bitmap = image_.picture_.Bitmap();
    return bitmap.PixelFormat() == pf24bit ? bitmap : none;
  }
  void deliver_down(const backend::pointer_event& event) override { deliver(image_.OnMouseDown, event); }
  void deliver_up(const backend::pointer_event& event) override { deliver(image_.OnMouseUp, event); }

 private:
  void deliver(const TMouseEvent& handler, const backend::pointer_event& event) {
    if (!handler) return;
    try {
      handler(&image_, event.button, event.shift, event.x, event.y);
    } catch (...) {
      Application->HandleException();
    }
  }

  TImage& image_;
  form_view& view_;
  form_view::image_slot& slot_;
};

backend::ImageView& backend::peer::of(TImage& image) noexcept { return image.adaptor_->slot().view(); }

TImage::TImage(form_view& view, const image_description& description)
    : left_(description.Left),
      top_(description.Top),
      width_(std::max(description.Width, 0)),
      height_(std::max(description.Height, 0)),
      adaptor_(std::make_unique<view_adaptor>(*this, view, std::string(description.Name))) {
  // A fill reports the rectangle it changed, already clipped to the picture: repaint just it.
  Canvas().OnChange = [this](const rect& changed) { adaptor_->view().picture_changed(adaptor_->slot(), changed); };
  // A load, a conversion or a clear changes the picture as a whole.
  picture_.Bitmap().OnChange = [this] { adaptor_->view().picture_changed(adaptor_->slot()); };
}

TImage::~TImage() {
  Canvas().OnChange = nullptr;
  picture_.Bitmap().OnChange = nullptr;
}

void TImage::SetParts(image_parts parts) { adaptor_->view().set_parts(adaptor_->slot(), std::move(parts)); }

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
  adaptor_->view().image_moved(adaptor_->slot());
}

}  // namespace platform
