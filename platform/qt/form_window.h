#pragma once
// The window behind a form: a top-level scroll area without a frame of its own whose scrolled
// content holds the form's images at their client positions. Scroll bars appear while an
// image reaches beyond the client area. With Smooth, the content glides in several small
// steps after a click on an arrow or in the trough (content_glide.h).

#include <QScrollArea>

#include "platform/forms/backend.h"
#include "platform/qt/content_glide.h"

namespace platform::qt {

class FormWindow : public QScrollArea, public backend::FormWindow {
  Q_OBJECT

 public:
  FormWindow();

  // The widget that the form's images are children of.
  QWidget& content() { return *content_; }
  // Makes the scrolled area just large enough for every image.
  void fit_content();

  // Corrects the client size once the frame's size is first known.
  void frame_changed();

  // The backend's window.
  void set_name(const std::string& name) override;
  void set_caption(const std::string& caption) override;
  // The client size follows from the frame that the desktop draws, as far as it is known
  // (none without a window manager), and is corrected once it is.
  void set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  std::int32_t client_width() const override { return viewport()->width(); }
  std::int32_t client_height() const override { return viewport()->height(); }
  void set_color(TColor color) override;
  void set_font(const TFont& font) override;
  void set_smooth(backend::scroll_bar which, bool smooth) override;
  void set_tracking(backend::scroll_bar which, bool tracking) override;
  // Qt paints every window through an off-screen buffer anyway.
  void set_double_buffered(bool) override {}
  void show() override;
  void close() override { QScrollArea::close(); }
  bool visible() const override { return isVisible(); }
  std::unique_ptr<backend::ImageView> create_image(backend::ImageClient& client, const std::string& name) override;

 protected:
  bool event(QEvent* event) override;
  // Moves the content to the scroll bars' values, gliding where a step asks for it.
  void scrollContentsBy(int dx, int dy) override;

 private:
  QScrollBar& bar(backend::scroll_bar which);
  // The designed outer bounds, moved and if need be shrunk onto the screen's free area.
  QRect fitted_to_screen(QRect outer) const;
  void apply_outer_geometry();

  QWidget* content_;
  ContentGlide horizontal_;
  ContentGlide vertical_;
  QRect outer_;
  QMargins applied_margins_;
  bool frame_known_ = false;
};

}  // namespace platform::qt
