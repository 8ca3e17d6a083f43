// The headless backend (see headless.h).

#include "platform/headless/headless.h"

#include <algorithm>

#include "platform/forms/backend_peer.h"

namespace platform {

// Joins the forms core to a test through one shared Application, which both sides reach by the
// same accessor. The core creates windows and images through it, and each window enters itself in
// the shared list for as long as it lives. Calls from the core mostly just set recorded state,
// while calls from a test change the client area or hand in input, which goes straight to the
// core's client objects before the call returns.
backend::Application& backend::application() { return headless::application(); }

namespace headless {

Application& application() {
  static Application instance;
  return instance;
}

// The cast to a reference throws std::bad_cast if the peer belongs to another backend.
Window& window_of(TForm& form) { return dynamic_cast<Window&>(backend::peer::of(form)); }
ImageView& view_of(TImage& image) { return dynamic_cast<ImageView&>(backend::peer::of(image)); }

std::vector<std::uint32_t> ImageView::shown(const rect& area, std::uint32_t background) const {
  const std::int32_t width = std::max(area.right - area.left, 0);
  const std::int32_t height = std::max(area.bottom - area.top, 0);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
  const rect picture = client_.picture_area();
  const rect both{std::max(area.left, picture.left), std::max(area.top, picture.top),
                  std::min(area.right, picture.right), std::min(area.bottom, picture.bottom)};
  if (both.left >= both.right || both.top >= both.bottom) return pixels;
  // Index of the first shared pixel within the requested area. With an area from 10 to 14 across
  // and a picture starting at 12, the width is 4 and the offset 2; passing width as the row stride
  // keeps later rows aligned.
  const std::size_t offset =
      static_cast<std::size_t>(both.top - area.top) * static_cast<std::size_t>(width) + (both.left - area.left);
  client_.render(both, pixels.data() + offset, width);
  return pixels;
}

void ImageView::click(std::int32_t x, std::int32_t y, TShiftState keys, TMouseButton button) {
  TShiftState down = keys;
  down.include(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
  mouse_down({button, down, x, y});
  mouse_up({button, keys, x, y});
}

Window::Window(backend::WindowClient& client) : client_(client) { application().windows.push_back(this); }

Window::~Window() { std::erase(application().windows, this); }

std::int32_t Window::range(backend::scroll_bar which) const {
  const backend::scroll_bar_state& state = bar(which);
  // An extent of 1000 with a page of 300 gives 700; content smaller than its page gives 0.
  return state.shown ? std::max(state.extent - state.page, 0) : 0;
}

void Window::set_outer_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  outer = {left, top, left + width, top + height};
  // Once a test has sized the client area, new outer bounds are recorded but neither alter that
  // area nor notify the core.
  if (client_sized_by_test_) return;
  area_.width = width;
  area_.height = height;
  report_client();
}

void Window::resize_client(std::int32_t width, std::int32_t height) {
  client_sized_by_test_ = true;
  area_.width = width;
  area_.height = height;
  report_client();
}

void Window::set_bar_thickness(std::int32_t horizontal, std::int32_t vertical) {
  area_.horizontal_bar = horizontal;
  area_.vertical_bar = vertical;
  report_client();
}

void Window::set_device_pixel_ratio(double ratio) {
  area_.device_pixel_ratio = ratio;
  report_client();
}

void Window::set_highlight(std::uint32_t colour) {
  area_.highlight = colour;
  report_client();
}

void Window::report_client() { client_.client_changed(area_); }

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
  // Visibility is taken now, since windows may be shown or closed later.
  const bool visible = std::any_of(windows.begin(), windows.end(), [](const Window* w) { return w->shown; });
  error_boxes.push_back({title, text, visible});
}

// The window list and the started flag stay as they are: windows still alive remove themselves
// when destroyed.
void Application::reset() {
  error_boxes.clear();
  icon.reset();
  during_run = nullptr;
  runs = 0;
  dpi = 96;
  work_area_of_screen = default_work_area;
  work_area_asked_for.clear();
  platform = backend::wheel_platform::windows;
}

}  // namespace headless
}  // namespace platform
