#pragma once
// Where the keyboard's focus goes among the parts of an image, as plain arithmetic on their
// areas in picture pixels: Tab and Shift+Tab go from section to section in the order the
// program gives, coming back to the part last focused in a section; an arrow goes to the
// nearest part in its direction, across sections; Home and End go to a section's first and
// last part. It also knows which part a picture point lies in, and which parts changed their
// state since it last looked. The form's view (form_view.h) keeps one for each image with parts.

#include <cstdint>
#include <vector>

#include "platform/forms/forms.h"

namespace platform {

enum class focus_direction : std::uint8_t { left, right, up, down };

class part_navigation {
 public:
  // Takes `parts`; the focus goes to the first part of the first section (none without one).
  // Parts that no section holds, and sections' entries that name no part, are left out.
  void set(image_parts parts);

  bool empty() const { return order_.empty(); }
  const std::string& name() const { return parts_.name; }
  std::int32_t count() const { return static_cast<std::int32_t>(parts_.parts.size()); }
  const image_part& part(std::int32_t index) const { return parts_.parts[static_cast<std::size_t>(index)]; }
  bool checked(std::int32_t index) const;
  // The part with the focus, -1 when none.
  std::int32_t focused() const { return focused_; }
  // Gives the focus to `index` (a part of a section), which its section remembers.
  void focus(std::int32_t index);

  // Where each key takes the focus from where it is; -1 where there is nowhere to go.
  std::int32_t tab(bool backwards) const;
  std::int32_t nearest(focus_direction direction) const;
  std::int32_t section_end(bool last) const;
  // The part whose area holds picture pixel (x, y), -1 when none.
  std::int32_t at(std::int32_t x, std::int32_t y) const;
  // The middle of part `index`, where a press on it lands.
  std::int32_t middle_x(std::int32_t index) const;
  std::int32_t middle_y(std::int32_t index) const;

  // The parts whose state differs from when this was last asked (or the parts were set).
  std::vector<std::int32_t> changed_states();

 private:
  image_parts parts_;
  std::vector<std::int32_t> order_;       // every part of a section, section by section
  std::vector<std::int32_t> section_of_;  // by part: its section, -1 for none
  std::vector<std::int32_t> remembered_;  // by section: the part last focused there
  std::vector<bool> states_;              // by part: its state when last asked
  std::int32_t focused_ = -1;
};

}  // namespace platform
