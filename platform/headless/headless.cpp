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

void ImageView::click(std::int32_t x, std::int32_t y, TShiftState keys, TMouseButton button) {
  TShiftState down = keys;
  down.include(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
  mouse_down({button, down, x, y});
  mouse_up({button, keys, x, y});
}

Window::Window(backend::WindowClient& client) : client_(client) { application().windows.push_back(this); }

Window::~Window() { std::erase(application().windows, this); }

std::unique_ptr<backend::ImageView> Window::create_image(backend::ImageClient& client, const std::string& name) {
  return std::make_unique<ImageView>(client, name);
}

std::unique_ptr<backend::FormWindow> Application::create_window(backend::WindowClient& client) {
  return std::make_unique<Window>(client);
}

void Application::run(backend::FormWindow& main) {
  ++runs;
  auto& window = dynamic_cast<Window&>(main);
  window.show();
  if (during_run) during_run(window);
  window.shown = false;  // closed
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
  work_area_of_screen = default_work_area;
  work_area_asked_for.clear();
}

}  // namespace headless
}  // namespace platform
