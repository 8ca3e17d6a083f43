// Where the keyboard's focus goes among an image's parts (see part_navigation.h).

#include "platform/forms/part_navigation.h"

#include <cstdlib>
#include <limits>

namespace platform {

void part_navigation::set(image_parts parts) {
  parts_ = std::move(parts);
  const std::size_t count = parts_.parts.size();
  section_of_.assign(count, -1);
  order_.clear();
  // Sections keep their order; a part that two sections name belongs to the first.
  std::vector<std::vector<std::int32_t>> sections;
  for (const std::vector<std::int32_t>& listed : parts_.sections) {
    std::vector<std::int32_t> section;
    for (const std::int32_t index : listed) {
      if (index < 0 || static_cast<std::size_t>(index) >= count || section_of_[static_cast<std::size_t>(index)] >= 0)
        continue;
      section_of_[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(sections.size());
      section.push_back(index);
      order_.push_back(index);
    }
    if (!section.empty()) sections.push_back(std::move(section));
  }
  parts_.sections = std::move(sections);
  remembered_.assign(parts_.sections.size(), -1);
  states_.assign(count, false);
  for (std::size_t index = 0; index < count; ++index) states_[index] = checked(static_cast<std::int32_t>(index));
  focused_ = -1;
  if (!order_.empty()) focus(order_.front());
}

bool part_navigation::checked(std::int32_t index) const {
  return parts_.checked && index >= 0 && index < count() && parts_.checked(index);
}

void part_navigation::focus(std::int32_t index) {
  if (index < 0 || index >= count() || section_of_[static_cast<std::size_t>(index)] < 0) return;
  focused_ = index;
  remembered_[static_cast<std::size_t>(section_of_[static_cast<std::size_t>(index)])] = index;
}

std::int32_t part_navigation::tab(bool backwards) const {
  const auto sections = static_cast<std::int32_t>(parts_.sections.size());
  if (sections == 0) return -1;
  const std::int32_t from = focused_ >= 0 ? section_of_[static_cast<std::size_t>(focused_)] : -1;
  // Round the window, as Tab goes round a dialog's controls.
  const std::int32_t to =
      from < 0 ? (backwards ? sections - 1 : 0) : (from + (backwards ? sections - 1 : 1)) % sections;
  const std::int32_t remembered = remembered_[static_cast<std::size_t>(to)];
  return remembered >= 0 ? remembered : parts_.sections[static_cast<std::size_t>(to)].front();
}

std::int32_t part_navigation::section_end(bool last) const {
  if (focused_ < 0) return -1;
  const std::vector<std::int32_t>& section =
      parts_.sections[static_cast<std::size_t>(section_of_[static_cast<std::size_t>(focused_)])];
  return last ? section.back() : section.front();
}

std::int32_t part_navigation::middle_x(std::int32_t index) const {
  const rect& area = part(index).area;
  return static_cast<std::int32_t>((std::int64_t{area.left} + area.right) / 2);
}

std::int32_t part_navigation::middle_y(std::int32_t index) const {
  const rect& area = part(index).area;
  return static_cast<std::int32_t>((std::int64_t{area.top} + area.bottom) / 2);
}

std::int32_t part_navigation::nearest(focus_direction direction) const {
  if (focused_ < 0) return -1;
  // From the middle of the focused part to the middle of each other one: only parts that lie
  // ahead in the direction count, the nearest along it first, with what lies off to the side
  // counting double, so that the part straight ahead wins over a nearer one far aside.
  const std::int64_t x = middle_x(focused_), y = middle_y(focused_);
  std::int32_t best = -1;
  std::int64_t best_score = std::numeric_limits<std::int64_t>::max();
  for (const std::int32_t index : order_) {
    if (index == focused_) continue;
    const std::int64_t dx = middle_x(index) - x, dy = middle_y(index) - y;
    std::int64_t ahead = 0, aside = 0;
    switch (direction) {
      case focus_direction::left: ahead = -dx, aside = dy; break;
      case focus_direction::right: ahead = dx, aside = dy; break;
      case focus_direction::up: ahead = -dy, aside = dx; break;
      case focus_direction::down: ahead = dy, aside = dx; break;
    }
    if (ahead <= 0) continue;
    const std::int64_t score = ahead + 2 * std::llabs(aside);
    if (score < best_score) {
      best_score = score;
      best = index;
    }
  }
  return best;
}

std::int32_t part_navigation::at(std::int32_t x, std::int32_t y) const {
  for (const std::int32_t index : order_) {
    const rect& area = part(index).area;
    if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) return index;
  }
  return -1;
}

std::vector<std::int32_t> part_navigation::changed_states() {
  std::vector<std::int32_t> changed;
  for (std::size_t index = 0; index < states_.size(); ++index) {
    const bool now = checked(static_cast<std::int32_t>(index));
    if (now == states_[index]) continue;
    states_[index] = now;
    changed.push_back(static_cast<std::int32_t>(index));
  }
  return changed;
}

}  // namespace platform
