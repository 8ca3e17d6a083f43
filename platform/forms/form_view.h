#pragma once
// The view of a form's client area: which part of the scrolled content it shows and at which
// zoom, how the content follows the bars, the wheel and the keys, and which image has the
// pointer. All of its state lives here, beside its rules, so that every backend runs the same
// code and the core's tests test it: the bars' layout and positions (scroll_layout.h), the glide
// of each axis (scroll_glide.h), the wheel's and the zoom's fractions of a notch, the capture,
// and the one mapping from device pixels to picture pixels (picture_mapping.h) that painting,
// hit testing and repainting share. It also holds the keyboard's focus among the parts of an
// image (part_navigation.h), draws the focus ring over the picture, and decides which touch
// presses: every way in ends in the image's own press and release, as the mouse's do. A form
// owns one; its window reports to it, and it tells the window what to show.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/part_navigation.h"
#include "platform/forms/picture_mapping.h"
#include "platform/forms/scroll_glide.h"
#include "platform/forms/scroll_layout.h"

namespace platform {

class form_view {
 public:
  // What the view needs of one of the form's images.
  class image {
   public:
    // The image's place and size in the content at the natural size (left, top inside).
    virtual rect bounds() const = 0;
    // What it shows: a picture of 24 bits per pixel, or an empty one.
    virtual const TBitmap& shown_picture() const = 0;
    // A press or release that reaches its handlers, in picture pixels.
    virtual void deliver_down(const backend::pointer_event& event) = 0;
    virtual void deliver_up(const backend::pointer_event& event) = 0;

   protected:
    ~image() = default;
  };
  class image_slot;

  explicit form_view(backend::FormWindow& window);
  ~form_view();
  form_view(const form_view&) = delete;
  form_view& operator=(const form_view&) = delete;

  // How the form's description sets up each bar: whether a step glides (Smooth), and whether
  // the content follows the thumb while it is dragged (Tracking).
  void set_bar_options(backend::scroll_bar which, bool smooth, bool tracking);
  // The screen's pixels per inch, and those the form was designed at: the line step follows.
  void set_dpi(std::int32_t dpi, std::int32_t designed_dpi);

  // What the window reports.
  void client_changed(const backend::client_area& area);
  void bar_requested(backend::scroll_bar which, const backend::bar_request& request, backend::clock::time_point now);
  void wheel_turned(const backend::wheel_event& event, backend::clock::time_point now);
  bool key_pressed(const backend::key_event& event, backend::clock::time_point now);
  bool key_released(const backend::key_event& event, backend::clock::time_point now);
  // A key held on a part is let go elsewhere: as a lost capture, it releases nothing.
  void keyboard_lost();
  void frame(backend::clock::time_point now);
  void dpi_changed(std::int32_t dpi);

  // A new image, `source`, with a view in the window named `name`: it is shown until removed.
  image_slot& add_image(image& source, const std::string& name);
  void remove_image(image_slot& slot);
  // An image's bounds have changed: the content and the bars follow, and it is shown anew.
  void image_moved(image_slot& slot);
  // An image's picture has changed as a whole, or only in `area` (picture pixels).
  void picture_changed(image_slot& slot);
  void picture_changed(image_slot& slot, const rect& area);
  // An image's parts: the keyboard, screen readers and touch reach them from now on.
  void set_parts(image_slot& slot, image_parts parts);

  // The zoom in per cent; `zoom_to` goes to a level of the ladder (zoom_ladder.h), keeping
  // the picture point at the client area's device pixel (x, y) where it is.
  std::int32_t zoom() const;
  void zoom_to(std::size_t level, std::int32_t x, std::int32_t y);
  // The mapping of device pixels to picture pixels now.
  picture_mapping mapping() const;
  // Where the content is shown from: its device pixel at the client area's corner.
  std::int32_t content_position(backend::scroll_bar which) const;

 private:
  static int index(backend::scroll_bar which) { return which == backend::scroll_bar::horizontal ? 0 : 1; }
  // Works the bars out again from the facts and the images, puts the content where `wanted`
  // says (or keeps it where it is), within the new ranges, and tells the window.
  void lay_out(const std::array<std::int64_t, 2>* wanted = nullptr);
  void lay_out_once(const std::array<std::int64_t, 2>* wanted);
  // Moves bar `which` to `target`, within its range; the content glides there when `glide`
  // and the bar is Smooth, else it jumps.
  void move_bar(backend::scroll_bar which, std::int64_t target, bool glide, backend::clock::time_point now);
  void step(backend::scroll_bar which, scroll_step step, backend::clock::time_point now);
  void zoom_by(std::int64_t steps, std::int32_t x, std::int32_t y);
  // Tells the window what bar `which` shows, unless it shows that already.
  void show_bar(backend::scroll_bar which);
  // Tells the window where the content stands, and each image where it is drawn.
  void show_content();
  // No more frames once neither axis glides.
  void stop_frames_when_still();
  // The client area inside the bars the view shows, from its corner.
  rect page_area() const;
  // The image whose parts have the keyboard: the first that has any; null when none has.
  image_slot* keyboard_image() const;
  // How wide the focus ring is in device pixels: two at the designed dpi and the natural size,
  // scaled as the form, the screen and the zoom are.
  std::int32_t ring_width() const;
  // Moves the bars, at once, so far that the content's device pixels `area` are in view.
  void reveal(const rect& area);

  friend class image_slot;
  backend::FormWindow& window_;
  std::array<bool, 2> smooth_{};
  std::array<bool, 2> tracking_{};
  std::int32_t dpi_ = 96;
  std::int32_t designed_dpi_ = 96;
  backend::client_area client_;
  std::size_t zoom_level_;
  // What Ctrl and the wheel have turned and not yet zoomed, in 120ths of a notch.
  std::int64_t zoom_rest_ = 0;
  // The bars' layout, and the positions they show (where a glide goes).
  scroll_area bars_;
  // Where the content stands along each axis.
  std::array<scroll_glide, 2> glides_;
  // What the window was last told.
  std::array<backend::scroll_bar_state, 2> shown_bars_{};
  std::array<bool, 2> bar_told_{};
  std::array<std::int32_t, 2> shown_content_{};
  std::vector<std::unique_ptr<image_slot>> images_;
  // The image that a left press captured the pointer for, until its release.
  image_slot* captured_ = nullptr;
  // A report that comes while the view tells the window what to show (a bar shown or hidden
  // resizes the client area at once on some systems) lays out once more afterwards.
  bool laying_out_ = false;
  bool lay_out_again_ = false;
  // The focus ring shows once the keyboard has moved the focus, as desktops show it.
  bool ring_shown_ = false;
};

// One image as the view keeps it: the backend's view of it, where it is drawn, and the image's
// side of what the backend asks (backend::ImageClient).
class form_view::image_slot final : public backend::ImageClient {
 public:
  image_slot(form_view& owner, form_view::image& source, const std::string& name);
  backend::ImageView& view() { return *view_; }
  const backend::image_placement& placement() const { return placement_; }
  // The image's content in the content's device pixels, at the current zoom.
  rect device_bounds() const;

  rect picture_area() const override;
  void render(const rect& area, std::uint32_t* pixels, std::ptrdiff_t stride) const override;
  const TBitmap* one_to_one() const override;
  void pointer_down(const backend::pointer_event& event) override;
  void pointer_up(const backend::pointer_event& event) override;
  void capture_lost() override;
  void touch_down(std::int64_t touch, std::int32_t x, std::int32_t y) override;
  void touch_up(std::int64_t touch, std::int32_t x, std::int32_t y) override;
  void touch_cancelled(std::int64_t touch) override;
  std::string parts_name() const override { return nav_.name(); }
  std::int32_t part_count() const override { return nav_.count(); }
  backend::part_state part(std::int32_t index) const override;
  std::int32_t part_at(std::int32_t x, std::int32_t y) const override;
  std::int32_t focused_part() const override { return nav_.focused(); }
  void focus_part(std::int32_t index) override;
  void press_part(std::int32_t index) override;

 private:
  friend class form_view;
  // What moved the focus: the keyboard shows the ring.
  enum class focus_cause : std::uint8_t { keyboard, pointer, screen_reader };
  // A key that moves the focus among the parts or presses one; none when it is not theirs.
  std::optional<bool> key_down(const backend::key_event& event);
  bool key_up(const backend::key_event& event);
  void move_focus(std::int32_t index, focus_cause cause);
  // A press of the left button at the middle of part `index`, and its release there, with the
  // keys `keys` held, as the mouse's would arrive; then what changed is told.
  void press_middle(std::int32_t index, TShiftState keys);
  void release_middle(std::int32_t index, TShiftState keys);
  // Tells the view which parts have changed their state.
  void report_states();
  // Where part `index` is drawn, every pixel that hits it, in device pixels of the client area.
  rect part_on_screen(std::int32_t index) const;
  // Whether the focus ring is drawn over this image now, and around which area.
  bool draws_ring() const;
  rect ring_around() const;
  // The ring as four strips, in device pixels of the client area.
  std::array<rect, 4> ring_strips() const;
  void repaint_ring();
  // The device pixel (x, y) of the client area in picture pixels.
  backend::pointer_event in_picture(const backend::pointer_event& event) const;
  // The picture's `area` in device pixels of the client area.
  rect on_screen(const rect& area) const;

  form_view& owner_;
  form_view::image& source_;
  backend::image_placement placement_;
  bool placed_ = false;  // whether the view has been told placement_
  part_navigation nav_;
  // The key that pressed a part, until it is let go: its release goes to that part.
  struct held_key {
    backend::key which;
    std::int32_t part;
  };
  std::optional<held_key> held_;
  // The touch that owns a press, until it is lifted.
  std::optional<std::int64_t> touch_;
  mutable render_scratch scratch_;
  std::unique_ptr<backend::ImageView> view_;  // made last, as it may ask for the above at once
};

}  // namespace platform
