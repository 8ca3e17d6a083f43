// The headless backend (see headless.h).

#include "platform/headless/headless.h"

#include <algorithm>

#include "platform/forms/backend_peer.h"

namespace platform {

// Binds the backend interface to one shared headless Application, which records calls and lists
// the live windows. Bar geometry is kept in each window's bars member: size changes lay it out
// again, and steps and wheel turns ask it for a target. All of these then go through move_bar,
// which tells the forms core.
backend::Application& backend::application() { return headless::application(); }

namespace headless {

Application& application() {
  // Built on the first call, which a Window's constructor makes at the latest, so it outlives even
  // a static Window, whose destructor still needs the list.
  static Application instance;
  return instance;
}

// The reference cast throws std::bad_cast if the form's peer belongs to another backend.
Window& window_of(TForm& form) { return dynamic_cast<Window&>(backend::peer::of(form)); }
ImageView& view_of(TImage& image) { return dynamic_cast<ImageView&>(backend::peer::of(image)); }

void ImageView::click(std::int32_t x, std::int32_t y, TShiftState keys, TMouseButton button) {
  // A copy, so that the release can still send the bare keys: a left click with ssShift presses
  // with {ssShift, ssLeft} and releases with {ssShift}.
  TShiftState down = keys;
  down.include(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
  mouse_down({button, down, x, y});
  mouse_up({button, keys, x, y});
}

Window::Window(backend::WindowClient& client) : client_(client) { application().windows.push_back(this); }

Window::~Window() { std::erase(application().windows, this); }

void Window::set_content_size(std::int32_t width, std::int32_t height) {
  content = {width, height};
  bars.set_content({width, height});
  lay_out_bars();
}

void Window::resize_client(std::int32_t width, std::int32_t height) {
  bars.set_client_without_bars({width, height});
  lay_out_bars();
}

void Window::set_bar_thickness(std::int32_t horizontal, std::int32_t vertical) {
  bars.set_thickness({horizontal, vertical});
  lay_out_bars();
}

void Window::lay_out_bars() {
  // Must come before the loop, which requests each bar's current position again under the new
  // layout.
  bars.lay_out();
  for (const backend::scroll_bar which : {backend::scroll_bar::horizontal, backend::scroll_bar::vertical})
    move_bar(which, backend::scroll_action::move, bars.position(which), {});
}

void Window::move_bar(backend::scroll_bar which, backend::scroll_action action, std::int64_t position,
                      backend::clock::time_point now) {
  // The core is told the position the bars hold after the move, not the one requested, and hears
  // nothing when move_to returns false.
  if (bars.move_to(which, position)) client_.scroll_requested(which, action, bars.position(which), now);
}

void Window::step(backend::scroll_bar which, scroll_step step, backend::clock::time_point now) {
  move_bar(which, backend::scroll_action::step, bars.step_target(which, step), now);
}

void Window::turn_wheel(const wheel_turn& turn, wheel_platform platform, backend::clock::time_point now) {
  // An empty result moves no bar and sends the core no request.
  if (const auto moved = bars.wheel_target(turn, platform))
    move_bar(moved->bar, backend::scroll_action::move, moved->position, now);
}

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
  // Taken at the time of the call, so a box raised after run has returned does not count the main
  // window.
  const bool visible = std::any_of(windows.begin(), windows.end(), [](const Window* w) { return w->shown; });
  error_boxes.push_back({title, text, visible});
}

void Application::reset() {
  // The window list and the started state are kept: windows still alive remove themselves when
  // destroyed.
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
