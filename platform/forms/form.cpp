// The form and its scroll bars (see forms.h). The form keeps every property itself and hands
// each change to its backend window; Create streams the description in (form_streaming.cpp)
// and runs OnCreate.

#include "platform/forms/forms.h"

namespace platform {

void TControlScrollBar::SetSmooth(bool smooth) {
  smooth_ = smooth;
  form_.window().set_smooth(which_, smooth);
}

void TControlScrollBar::SetTracking(bool tracking) {
  tracking_ = tracking;
  form_.window().set_tracking(which_, tracking);
}

TForm::TForm(std::string_view description)
    : window_(backend::application().create_window()), description_(description) {
  SetColor(color_);
  SetFont(font_);
  SetBounds(left_, top_, width_, height_);
  HorzScrollBar().SetTracking(false);
  VertScrollBar().SetTracking(false);
}

TForm::~TForm() {
  // The components go first: each frees its view while the window still exists.
  components_.clear();
  window_.reset();
}

void TForm::Create() {
  apply(read_form_description(description_));
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    Application->HandleException();
  }
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  window_->set_caption(caption);
}

void TForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  window_->set_outer_bounds(left, top, width, height);
}

std::int32_t TForm::ClientWidth() const { return window_->client_width(); }
std::int32_t TForm::ClientHeight() const { return window_->client_height(); }

void TForm::SetColor(TColor color) {
  color_ = color;
  window_->set_color(color);
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  window_->set_font(font);
}

void TForm::SetDoubleBuffered(bool double_buffered) {
  double_buffered_ = double_buffered;
  window_->set_double_buffered(double_buffered);
}

bool TForm::Visible() const { return window_->visible(); }
void TForm::Show() { window_->show(); }
void TForm::Close() { window_->close(); }

void TForm::publish(const std::string& name, TImage*& field) { image_fields_[name] = &field; }
void TForm::publish(const std::string& name, TNotifyEvent handler) { notify_handlers_[name] = std::move(handler); }
void TForm::publish(const std::string& name, TMouseEvent handler) { mouse_handlers_[name] = std::move(handler); }

}  // namespace platform
