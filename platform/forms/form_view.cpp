// The view of a form's client area (see form_view.h).

#include "platform/forms/form_view.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/screen_scale.h"
#include "platform/forms/zoom_ladder.h"
#include "platform/graphics/bitmap.h"

namespace platform {

namespace {

using backend::scroll_bar;
constexpr scroll_bar both_bars[] = {scroll_bar::horizontal, scroll_bar::vertical};

rect intersection(const rect& a, const rect& b) {
  const rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return r.left < r.right && r.top < r.bottom ? r : rect{};
}

bool is_empty(const rect& r) { return r.left >= r.right || r.top >= r.bottom; }

rect moved_by(const rect& r, std::int64_t dx, std::int64_t dy) {
  return {clamped_to_int32(r.left + dx), clamped_to_int32(r.top + dy), clamped_to_int32(r.right + dx),
          clamped_to_int32(r.bottom + dy)};
}

}  // namespace

form_view::form_view(backend::FormWindow& window) : window_(window), zoom_level_(natural_zoom_index) {}

form_view::~form_view() = default;

void form_view::set_bar_options(scroll_bar which, bool smooth, bool tracking) {
  smooth_[index(which)] = smooth;
  tracking_[index(which)] = tracking;
}

void form_view::set_dpi(std::int32_t dpi, std::int32_t designed_dpi) {
  dpi_ = dpi;
  designed_dpi_ = designed_dpi;
  lay_out();
}

std::int32_t form_view::zoom() const { return zoom_levels[zoom_level_]; }

picture_mapping form_view::mapping() const {
  return picture_mapping(picture_mapping::ratio_units(client_.device_pixel_ratio), zoom());
}

std::int32_t form_view::content_position(scroll_bar which) const { return glides_[index(which)].position(); }

rect form_view::page_area() const {
  return {0, 0, bars_.page(scroll_bar::horizontal), bars_.page(scroll_bar::vertical)};
}

void form_view::client_changed(const backend::client_area& reported) {
  backend::client_area area = reported;
  if (!(area.device_pixel_ratio > 0) || !std::isfinite(area.device_pixel_ratio)) area.device_pixel_ratio = 1;
  const bool rescaled = area.device_pixel_ratio != client_.device_pixel_ratio;
  const double growth = area.device_pixel_ratio / client_.device_pixel_ratio;
  const bool recoloured = area.highlight != client_.highlight;
  client_ = area;
  // A ring on the screen takes the desktop's new highlight colour.
  if (recoloured)
    if (image_slot* slot = keyboard_image(); slot && slot->draws_ring()) slot->repaint_ring();
  if (!rescaled) {
    lay_out();
    return;
  }
  // On a screen of another scale the same picture point stays at the corner, and every pixel
  // is drawn anew.
  const std::array<std::int64_t, 2> wanted = {std::llround(content_position(scroll_bar::horizontal) * growth),
                                              std::llround(content_position(scroll_bar::vertical) * growth)};
  lay_out(&wanted);
  for (const auto& slot : images_) picture_changed(*slot);
}

void form_view::dpi_changed(std::int32_t dpi) {
  // The window system has already given the window its bounds on the new screen; the images
  // keep their picture pixels, so the content keeps its size, but the line step changes.
  if (dpi <= 0) return;
  dpi_ = dpi;
  lay_out();
}

void form_view::lay_out(const std::array<std::int64_t, 2>* wanted) {
  if (laying_out_) {
    lay_out_again_ = true;
    return;
  }
  laying_out_ = true;
  lay_out_once(wanted);
  // A report that came meanwhile changed the facts; the positions now stay where they are.
  for (int round = 0; lay_out_again_ && round < 4; ++round) {
    lay_out_again_ = false;
    lay_out_once(nullptr);
  }
  lay_out_again_ = false;
  laying_out_ = false;
}

void form_view::lay_out_once(const std::array<std::int64_t, 2>* wanted) {
  std::int64_t width = 0, height = 0;
  for (const auto& slot : images_) {
    const rect bounds = slot->device_bounds();
    width = std::max<std::int64_t>(width, bounds.right);
    height = std::max<std::int64_t>(height, bounds.bottom);
  }
  bars_.set_content({clamped_to_int32(width), clamped_to_int32(height)});
  bars_.set_client_without_bars(
      {clamped_to_int32(std::int64_t{client_.width} + (client_.vertical_bar_shown ? client_.vertical_bar : 0)),
       clamped_to_int32(std::int64_t{client_.height} + (client_.horizontal_bar_shown ? client_.horizontal_bar : 0))});
  bars_.set_thickness({client_.horizontal_bar, client_.vertical_bar});
  // The line step is designed in pixels of the window system's coordinates.
  const std::int64_t step =
      std::llround(static_cast<double>(line_step(dpi_, designed_dpi_)) * client_.device_pixel_ratio);
  bars_.set_line_step(clamped_to_int32(std::max<std::int64_t>(step, 1)));
  bars_.lay_out();
  for (const scroll_bar which : both_bars) {
    const int i = index(which);
    const bool clamped = bars_.move_to(which, wanted ? (*wanted)[i] : bars_.position(which));
    // A glide does not go on beyond the new range; a position that is asked for is taken at once.
    if (wanted || clamped || glides_[i].position() > bars_.range(which)) glides_[i].jump(bars_.position(which));
  }
  for (const scroll_bar which : both_bars) show_bar(which);
  show_content();
  stop_frames_when_still();
}

void form_view::show_bar(scroll_bar which) {
  const int i = index(which);
  const backend::scroll_bar_state state{bars_.shown(which), bars_.extent(which), bars_.page(which),
                                        bars_.position(which), bars_.line_step()};
  if (bar_told_[i] && state == shown_bars_[i]) return;
  shown_bars_[i] = state;
  bar_told_[i] = true;
  window_.set_scroll_bar(which, state);
}

void form_view::show_content() {
  const std::array<std::int32_t, 2> now = {content_position(scroll_bar::horizontal),
                                           content_position(scroll_bar::vertical)};
  const bool moved = now != shown_content_;
  shown_content_ = now;
  // Every image knows where it is drawn before the window moves what it shows: a window system
  // may paint the uncovered parts at once, through the images' picture_area and render.
  for (const auto& slot : images_) {
    const rect content = moved_by(slot->device_bounds(), -std::int64_t{now[0]}, -std::int64_t{now[1]});
    const backend::image_placement placement{content, intersection(content, page_area())};
    slot->placed_ = placement == slot->placement_;
    slot->placement_ = placement;
  }
  if (moved) window_.scroll_content(now[0], now[1]);
  for (const auto& slot : images_)
    if (!slot->placed_) {
      slot->placed_ = true;
      slot->view_->place(slot->placement_);
    }
}

void form_view::stop_frames_when_still() {
  if (!glides_[0].gliding() && !glides_[1].gliding()) window_.stop_frames();
}

void form_view::move_bar(scroll_bar which, std::int64_t target, bool glide, backend::clock::time_point now) {
  const int i = index(which);
  const bool moved = bars_.move_to(which, target);
  show_bar(which);
  if (!moved) return;
  const std::int32_t position = bars_.position(which);
  // Held on an arrow or in the trough, the bar repeats its steps and finally stops; every one
  // of those steps glides on from where the content stands. Anything else moves at once.
  if (glide && smooth_[i] && position != glides_[i].position()) {
    glides_[i].start(position, now);
    window_.start_frames();
    return;
  }
  glides_[i].jump(position);
  show_content();
  stop_frames_when_still();
}

void form_view::step(scroll_bar which, scroll_step step, backend::clock::time_point now) {
  move_bar(which, bars_.step_target(which, step), true, now);
}

void form_view::bar_requested(scroll_bar which, const backend::bar_request& request, backend::clock::time_point now) {
  using backend::bar_gesture;
  switch (request.gesture) {
    case bar_gesture::line_back: step(which, scroll_step::line_back, now); return;
    case bar_gesture::line_forward: step(which, scroll_step::line_forward, now); return;
    case bar_gesture::page_back: step(which, scroll_step::page_back, now); return;
    case bar_gesture::page_forward: step(which, scroll_step::page_forward, now); return;
    case bar_gesture::to_start: step(which, scroll_step::to_start, now); return;
    case bar_gesture::to_end: step(which, scroll_step::to_end, now); return;
    case bar_gesture::drag:
      // Without Tracking the bar shows its thumb where the pointer takes it, and the content
      // follows only when it is let go.
      if (tracking_[index(which)]) move_bar(which, request.position, false, now);
      return;
    case bar_gesture::drop:
    case bar_gesture::set: move_bar(which, request.position, false, now); return;
  }
}

void form_view::wheel_turned(const backend::wheel_event& event, backend::clock::time_point now) {
  const wheel_convention& convention = convention_of(backend::application().conventions());
  if (wheel_effect(event.keys, event.wheel, convention) == wheel_modifier::zoom) {
    // A step of the ladder a whole notch; a touchpad's fractions add up, and turning back drops
    // what they had not yet made.
    if ((zoom_rest_ < 0 && event.amount > 0) || (zoom_rest_ > 0 && event.amount < 0)) zoom_rest_ = 0;
    zoom_rest_ += event.amount;
    const std::int64_t notches = zoom_rest_ / backend::wheel_notch;
    zoom_rest_ %= backend::wheel_notch;
    if (notches != 0) zoom_by(notches, event.x, event.y);
    return;
  }
  if (const auto moved = bars_.wheel_target({event.wheel, event.amount, event.keys, event.setting}, convention))
    move_bar(moved->bar, moved->position, false, now);
}

bool form_view::key_pressed(const backend::key_event& event, backend::clock::time_point now) {
  // An image with parts takes Tab, the arrows, Home, End, Space and Enter first.
  if (image_slot* slot = keyboard_image())
    if (const std::optional<bool> taken = slot->key_down(event)) return *taken;
  const key_command command = command_of(event);
  const rect page = page_area();
  // A zoom by a key starts the wheel's count of notches afresh.
  if (command.command != view_command::none && command.command != view_command::step) zoom_rest_ = 0;
  switch (command.command) {
    case view_command::none: return false;
    case view_command::step: step(command.bar, command.step, now); return true;
    case view_command::zoom_in: zoom_by(1, page.right / 2, page.bottom / 2); return true;
    case view_command::zoom_out: zoom_by(-1, page.right / 2, page.bottom / 2); return true;
    case view_command::natural_size: zoom_to(natural_zoom_index, page.right / 2, page.bottom / 2); return true;
  }
  return false;
}

bool form_view::key_released(const backend::key_event& event, backend::clock::time_point) {
  image_slot* slot = keyboard_image();
  return slot && slot->key_up(event);
}

void form_view::keyboard_lost() {
  for (const auto& slot : images_) slot->held_.reset();
}

form_view::image_slot* form_view::keyboard_image() const {
  for (const auto& slot : images_)
    if (!slot->nav_.empty()) return slot.get();
  return nullptr;
}

std::int32_t form_view::ring_width() const {
  const double scale =
      static_cast<double>(scaled_for_dpi(960, designed_dpi_, dpi_)) / 960 * client_.device_pixel_ratio * zoom() / 100;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::llround(2 * scale), 1, 64));
}

void form_view::reveal(const rect& area) {
  const rect page = page_area();
  const std::int64_t before[2] = {area.left, area.top}, after[2] = {area.right, area.bottom};
  const std::int64_t room[2] = {page.right, page.bottom};
  for (const scroll_bar which : both_bars) {
    const int i = index(which);
    const std::int64_t position = bars_.position(which);
    // The area's start comes first where the area is larger than the page.
    std::int64_t target = position;
    if (after[i] > room[i]) target = position + after[i] - room[i];
    if (before[i] < target - position) target = position + before[i];
    if (target != position) move_bar(which, target, false, {});
  }
}

void form_view::frame(backend::clock::time_point now) {
  bool moved = false;
  for (scroll_glide& glide : glides_) {
    if (!glide.gliding()) continue;
    const std::int32_t before = glide.position();
    moved = glide.advance(now) != before || moved;
  }
  if (moved) show_content();
  stop_frames_when_still();
}

void form_view::zoom_by(std::int64_t steps, std::int32_t x, std::int32_t y) {
  zoom_to(zoom_step(zoom_level_, steps), x, y);
}

void form_view::zoom_to(std::size_t level, std::int32_t x, std::int32_t y) {
  level = std::min(level, zoom_levels.size() - 1);
  if (level == zoom_level_) return;
  // The anchor inside the client area, so that a turn over a bar keeps its nearest point.
  const rect page = page_area();
  const double anchor[2] = {std::clamp(x, 0, std::max(page.right - 1, 0)) + 0.5,
                            std::clamp(y, 0, std::max(page.bottom - 1, 0)) + 0.5};
  const double before = mapping().scale();
  zoom_level_ = level;
  const double after = mapping().scale();
  std::array<std::int64_t, 2> wanted{};
  for (const scroll_bar which : both_bars) {
    const int i = index(which);
    // The content point under the anchor, in pixels of the natural size, stays under it; a
    // half pixel goes back, so that a zoom about the content's corner keeps it at the corner.
    const double point = (content_position(which) + anchor[i]) / before;
    wanted[i] = static_cast<std::int64_t>(std::ceil(point * after - anchor[i] - 0.5));
  }
  lay_out(&wanted);
  for (const auto& slot : images_) picture_changed(*slot);
}

form_view::image_slot& form_view::add_image(image& source, const std::string& name) {
  images_.push_back(std::make_unique<image_slot>(*this, source, name));
  image_slot& slot = *images_.back();
  lay_out();
  return slot;
}

void form_view::remove_image(image_slot& slot) {
  if (captured_ == &slot) captured_ = nullptr;
  std::erase_if(images_, [&](const auto& kept) { return kept.get() == &slot; });
  lay_out();
}

void form_view::image_moved(image_slot& slot) {
  lay_out();
  picture_changed(slot);
}

void form_view::picture_changed(image_slot& slot) {
  if (!is_empty(slot.placement_.visible)) slot.view_->repaint(slot.placement_.visible);
}

void form_view::set_parts(image_slot& slot, image_parts parts) {
  if (slot.draws_ring()) slot.repaint_ring();
  slot.nav_.set(std::move(parts));
  slot.held_.reset();
  slot.view_->parts_changed();
  if (slot.draws_ring()) slot.repaint_ring();
}

void form_view::picture_changed(image_slot& slot, const rect& area) {
  const rect changed = intersection(slot.on_screen(area), slot.placement_.visible);
  if (!is_empty(changed)) slot.view_->repaint(changed);
}

form_view::image_slot::image_slot(form_view& owner, form_view::image& source, const std::string& name)
    : owner_(owner), source_(source), view_(owner.window_.create_image(*this, name)) {}

rect form_view::image_slot::device_bounds() const {
  const picture_mapping mapping = owner_.mapping();
  const rect bounds = source_.bounds();
  const std::int64_t left = mapping.device_at(bounds.left);
  const std::int64_t top = mapping.device_at(bounds.top);
  return {clamped_to_int32(left), clamped_to_int32(top),
          clamped_to_int32(left + mapping.device_size(std::int64_t{bounds.right} - bounds.left)),
          clamped_to_int32(top + mapping.device_size(std::int64_t{bounds.bottom} - bounds.top))};
}

rect form_view::image_slot::on_screen(const rect& area) const {
  const picture_mapping mapping = owner_.mapping();
  const rect bounds = device_bounds();
  const auto [left, right] = mapping.device_span(area.left, area.right);
  const auto [top, bottom] = mapping.device_span(area.top, area.bottom);
  const std::int64_t dx = std::int64_t{bounds.left} - owner_.shown_content_[0];
  const std::int64_t dy = std::int64_t{bounds.top} - owner_.shown_content_[1];
  return {clamped_to_int32(left + dx), clamped_to_int32(top + dy), clamped_to_int32(right + dx),
          clamped_to_int32(bottom + dy)};
}

rect form_view::image_slot::picture_area() const {
  const TBitmap& picture = source_.shown_picture();
  if (picture.Empty()) return {};
  // The picture at the image's corner, within the image's bounds.
  return intersection(on_screen({0, 0, picture.Width(), picture.Height()}), placement_.visible);
}

void form_view::image_slot::render(const rect& area, std::uint32_t* pixels, std::ptrdiff_t stride) const {
  const TBitmap& picture = source_.shown_picture();
  const rect bounds = device_bounds();
  const rect from_corner = moved_by(area, std::int64_t{owner_.shown_content_[0]} - bounds.left,
                                    std::int64_t{owner_.shown_content_[1]} - bounds.top);
  render_picture(picture, owner_.mapping(), from_corner, pixels, stride, scratch_);
  if (!draws_ring()) return;
  // The focus ring over the picture, in the system's highlight colour: a frame outside the
  // part's area, which the picture's own pixels never hold.
  for (const rect& strip : ring_strips()) {
    const rect drawn = intersection(strip, area);
    for (std::int32_t y = drawn.top; y < drawn.bottom; ++y)
      std::fill_n(pixels + static_cast<std::ptrdiff_t>(y - area.top) * stride + (drawn.left - area.left),
                  drawn.right - drawn.left, owner_.client_.highlight);
  }
}

const TBitmap* form_view::image_slot::one_to_one() const {
  // The picture's rows as they are show no focus ring.
  const TBitmap& picture = source_.shown_picture();
  return !picture.Empty() && owner_.mapping().one_to_one() && !draws_ring() ? &picture : nullptr;
}

backend::pointer_event form_view::image_slot::in_picture(const backend::pointer_event& event) const {
  const picture_mapping mapping = owner_.mapping();
  const rect bounds = device_bounds();
  backend::pointer_event at = event;
  at.x = clamped_to_int32(mapping.picture_at(std::int64_t{event.x} + owner_.shown_content_[0] - bounds.left));
  at.y = clamped_to_int32(mapping.picture_at(std::int64_t{event.y} + owner_.shown_content_[1] - bounds.top));
  return at;
}

void form_view::image_slot::pointer_down(const backend::pointer_event& event) {
  // A left press captures the pointer until its release, so that the release arrives even
  // outside the image or the window, with coordinates outside the picture.
  if (event.button == mbLeft) {
    if (owner_.captured_ && owner_.captured_ != this) owner_.captured_->view_->set_capture(false);
    owner_.captured_ = this;
    view_->set_capture(true);
  }
  const backend::pointer_event at = in_picture(event);
  // A press on a part gives it the focus.
  if (const std::int32_t hit = nav_.at(at.x, at.y); hit >= 0 && hit != nav_.focused())
    move_focus(hit, focus_cause::pointer);
  source_.deliver_down(at);
  report_states();
}

void form_view::image_slot::pointer_up(const backend::pointer_event& event) {
  if (event.button == mbLeft && owner_.captured_ == this) {
    owner_.captured_ = nullptr;
    view_->set_capture(false);
  } else {
    // Nothing holds the pointer for this release: it reaches the image only over the part of
    // it that is shown, as if nothing had held it (a window system that sends every release
    // to the widget pressed sends this one too).
    const rect& shown = placement_.visible;
    if (event.x < shown.left || event.x >= shown.right || event.y < shown.top || event.y >= shown.bottom) return;
  }
  source_.deliver_up(in_picture(event));
  report_states();
}

void form_view::image_slot::capture_lost() {
  if (owner_.captured_ == this) owner_.captured_ = nullptr;
}

void form_view::image_slot::touch_down(std::int64_t touch, std::int32_t x, std::int32_t y) {
  // One pointer owns a press: a second finger, or a finger while the mouse holds a press,
  // presses nothing.
  if (touch_ || owner_.captured_) return;
  touch_ = touch;
  const backend::pointer_event at = in_picture({mbLeft, {ssLeft}, x, y});
  if (const std::int32_t hit = nav_.at(at.x, at.y); hit >= 0 && hit != nav_.focused())
    move_focus(hit, focus_cause::pointer);
  source_.deliver_down(at);
  report_states();
}

void form_view::image_slot::touch_up(std::int64_t touch, std::int32_t x, std::int32_t y) {
  // Lifted wherever it is, the finger that pressed releases, as the mouse's capture has it.
  if (touch_ != touch) return;
  touch_.reset();
  source_.deliver_up(in_picture({mbLeft, {}, x, y}));
  report_states();
}

void form_view::image_slot::touch_cancelled(std::int64_t touch) {
  if (touch_ == touch) touch_.reset();
}

rect form_view::image_slot::part_on_screen(std::int32_t index) const {
  const rect& area = nav_.part(index).area;
  return on_screen({area.left, area.top, clamped_to_int32(std::int64_t{area.right} + 1),
                    clamped_to_int32(std::int64_t{area.bottom} + 1)});
}

bool form_view::image_slot::draws_ring() const {
  return owner_.ring_shown_ && nav_.focused() >= 0 && owner_.keyboard_image() == this;
}

rect form_view::image_slot::ring_around() const {
  const rect inner = part_on_screen(nav_.focused());
  const std::int64_t width = owner_.ring_width();
  return moved_by(
      {inner.left, inner.top, clamped_to_int32(inner.right + 2 * width), clamped_to_int32(inner.bottom + 2 * width)},
      -width, -width);
}

std::array<rect, 4> form_view::image_slot::ring_strips() const {
  // Above, below, left and right of the part: the ring never covers the part itself.
  const rect outer = ring_around(), inner = part_on_screen(nav_.focused());
  return {{{outer.left, outer.top, outer.right, inner.top},
           {outer.left, inner.bottom, outer.right, outer.bottom},
           {outer.left, inner.top, inner.left, inner.bottom},
           {inner.right, inner.top, outer.right, inner.bottom}}};
}

void form_view::image_slot::repaint_ring() {
  for (const rect& strip : ring_strips()) {
    const rect shown = intersection(strip, placement_.visible);
    if (!is_empty(shown)) view_->repaint(shown);
  }
}

void form_view::image_slot::move_focus(std::int32_t index, focus_cause cause) {
  const bool moves = index != nav_.focused();
  const bool ring_was_drawn = draws_ring();
  if (!moves && (cause != focus_cause::keyboard || ring_was_drawn)) {
    if (cause == focus_cause::keyboard) owner_.reveal(ring_around());
    return;
  }
  if (ring_was_drawn) repaint_ring();
  nav_.focus(index);
  if (cause == focus_cause::keyboard) {
    owner_.ring_shown_ = true;
    // The view scrolls to keep the focused part, with its ring, in view.
    owner_.reveal(ring_around());
  }
  if (draws_ring()) repaint_ring();
  // A screen reader speaks the part that the user moved to; the ring alone coming up is no move.
  if (moves) view_->part_focused(nav_.focused());
}

std::optional<bool> form_view::image_slot::key_down(const backend::key_event& event) {
  using backend::key;
  // With Ctrl or Alt a key is the zoom's or the system's.
  if (event.keys.contains(ssCtrl) || event.keys.contains(ssAlt)) return std::nullopt;
  std::int32_t target = -1;
  switch (event.which) {
    case key::tab: target = nav_.tab(event.keys.contains(ssShift)); break;
    case key::left: target = nav_.nearest(focus_direction::left); break;
    case key::right: target = nav_.nearest(focus_direction::right); break;
    case key::up: target = nav_.nearest(focus_direction::up); break;
    case key::down: target = nav_.nearest(focus_direction::down); break;
    case key::home: target = nav_.section_end(false); break;
    case key::end: target = nav_.section_end(true); break;
    case key::space:
    case key::enter: {
      // A held key presses once, whatever it repeats, and no other key presses meanwhile.
      if (event.repeat || held_ || nav_.focused() < 0) return true;
      held_ = held_key{event.which, nav_.focused()};
      move_focus(nav_.focused(), focus_cause::keyboard);
      press_middle(held_->part, event.keys);
      return true;
    }
    default: return std::nullopt;
  }
  // With nowhere to go the focus stays, and the ring shows where it is.
  move_focus(target >= 0 ? target : nav_.focused(), focus_cause::keyboard);
  return true;
}

bool form_view::image_slot::key_up(const backend::key_event& event) {
  if (!held_ || held_->which != event.which) return false;
  // The release, with the keys held now, goes to the part the key pressed.
  const std::int32_t pressed = held_->part;
  held_.reset();
  release_middle(pressed, event.keys);
  return true;
}

void form_view::image_slot::press_middle(std::int32_t index, TShiftState keys) {
  keys.include(ssLeft);
  source_.deliver_down({mbLeft, keys, nav_.middle_x(index), nav_.middle_y(index)});
  report_states();
}

void form_view::image_slot::release_middle(std::int32_t index, TShiftState keys) {
  source_.deliver_up({mbLeft, keys, nav_.middle_x(index), nav_.middle_y(index)});
  report_states();
}

void form_view::image_slot::report_states() {
  for (const std::int32_t index : nav_.changed_states()) view_->part_state_changed(index);
}

backend::part_state form_view::image_slot::part(std::int32_t index) const {
  if (index < 0 || index >= nav_.count()) return {};
  const image_part& described = nav_.part(index);
  return {described.role, described.name, nav_.checked(index), index == nav_.focused(), part_on_screen(index)};
}

std::int32_t form_view::image_slot::part_at(std::int32_t x, std::int32_t y) const {
  const rect& shown = placement_.visible;
  if (x < shown.left || x >= shown.right || y < shown.top || y >= shown.bottom) return -1;
  const backend::pointer_event at = in_picture({mbLeft, {}, x, y});
  return nav_.at(at.x, at.y);
}

void form_view::image_slot::focus_part(std::int32_t index) {
  if (index >= 0 && index < nav_.count()) move_focus(index, focus_cause::screen_reader);
}

void form_view::image_slot::press_part(std::int32_t index) {
  // A screen reader's press carries no key.
  if (index < 0 || index >= nav_.count()) return;
  move_focus(index, focus_cause::screen_reader);
  press_middle(index, {});
  release_middle(index, {});
}

}  // namespace platform
