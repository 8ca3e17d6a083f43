// The headless backend (see headless.h).

#include "platform/headless/headless.h"

#include <algorithm>

namespace platform {

backend::Application& backend::application() { return headless::application(); }

namespace headless {

Application& application() {
  static Application instance;
  return instance;
}

Window& window_of(TForm& form) { return dynamic_cast<Window&>(form.window()); }
ImageView& view_of(TImage& image) { return dynamic_cast<ImageView&>(image.view()); }

ImageView::~ImageView() { std::erase(window_.images, this); }

void ImageView::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  bounds = {left, top, left + width, top + height};
}

void ImageView::click(std::int32_t x, std::int32_t y, TShiftState keys, TMouseButton button) {
  TShiftState down = keys;
  down.include(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
  mouse_down({button, down, x, y});
  mouse_up({button, keys, x, y});
}

Window::Window() { application().windows.push_back(this); }

Window::~Window() { std::erase(application().windows, this); }

std::unique_ptr<backend::ImageView> Window::create_image(backend::ImageClient& client, const std::string& name) {
  auto view = std::make_unique<ImageView>(*this, client, name);
  images.push_back(view.get());
  return view;
}

rect Window::content() const {
  rect extent;
  for (const ImageView* image : images) {
    extent.right = std::max(extent.right, image->bounds.right);
    extent.bottom = std::max(extent.bottom, image->bounds.bottom);
  }
  return extent;
}

std::unique_ptr<backend::FormWindow> Application::create_window() { return std::make_unique<Window>(); }

void Application::run(backend::FormWindow& main) {
  ++runs;
  main.show();
  if (during_run) during_run(dynamic_cast<Window&>(main));
  main.close();
}

void Application::show_error_box(const std::string& title, const std::string& text) {
  const bool visible = std::any_of(windows.begin(), windows.end(), [](const Window* w) { return w->shown; });
  error_boxes.push_back({title, text, visible});
}

void Application::reset() {
  error_boxes.clear();
  icon.reset();
  during_run = nullptr;
  runs = 0;
  dpi = 96;
}

}  // namespace headless
}  // namespace platform
