// The panel's controls for the keyboard, screen readers and touch (see panel_access.h).

#include "panelview/panel_access.h"

#include <span>
#include <vector>

#include "panelview/Unit1.h"
#include "panelview/panel_groups.h"

namespace panel_access {

namespace {

// The member list of group `group` (1 to 20), in the panel's reading order.
std::span<const std::int32_t> members_of(std::int32_t group) {
  using namespace panel_groups;
  switch (group) {
    case 1: return members_1;
    case 2: return members_2;
    case 3: return members_3;
    case 4: return members_4;
    case 5: return members_5;
    case 6: return members_6;
    case 7: return members_7;
    case 8: return members_8;
    case 9: return members_9;
    case 10: return members_10;
    case 11: return members_11;
    case 12: return members_12;
    case 13: return members_13;
    case 14: return members_14;
    case 15: return members_15;
    case 16: return members_16;
    case 17: return members_17;
    case 18: return members_18;
    case 19: return counter_pair;
    case 20: return members_20;
    default: return {};
  }
}

// The role that a screen reader gives the controls of a group of kind `kind`.
platform::part_role role_of(std::int32_t kind) {
  switch (kind) {
    case Unit1::kind_toggle: return platform::part_role::check_box;
    case Unit1::kind_exclusive:
    case Unit1::kind_exclusive_release:
    case Unit1::kind_coupled: return platform::part_role::radio_button;
    default: return platform::part_role::push_button;  // the momentary button, the counter, the unlit row
  }
}

// How many stops of `kind` (a stand-alone button, or a selector of either one-of-N kind) come
// before `stop` in tab_order, counted from 1 with it: "Selector 3".
std::int32_t number_of(const tab_stop& stop) {
  const auto is_selector = [](const tab_stop& s) {
    const std::int32_t kind = Unit1::group_kinds[static_cast<std::size_t>(s.group)];
    return s.group != 0 && (kind == Unit1::kind_exclusive || kind == Unit1::kind_exclusive_release);
  };
  std::int32_t number = 0;
  for (const tab_stop& s : tab_order) {
    if ((stop.group == 0 && s.group == 0) || (stop.group != 0 && is_selector(s))) ++number;
    if (s.group == stop.group && s.control == stop.control) break;
  }
  return number;
}

std::string of_count(std::int32_t position, std::int32_t count) {
  return "button " + std::to_string(position + 1) + " of " + std::to_string(count);
}

}  // namespace

std::string control_name(const tab_stop& stop, std::int32_t position, std::int32_t count) {
  if (stop.group == 0) return "On/off button " + std::to_string(number_of(stop));
  switch (Unit1::group_kinds[static_cast<std::size_t>(stop.group)]) {
    case Unit1::kind_exclusive:
    case Unit1::kind_exclusive_release:
      return "Selector " + std::to_string(number_of(stop)) + ", " + of_count(position, count);
    case Unit1::kind_coupled: return "Coupled selector, " + of_count(position, count);
    case Unit1::kind_momentary: return "Momentary button";
    case Unit1::kind_up_down: return position == 0 ? "Counter, down" : "Counter, up";
    default: return "Unlit row, " + of_count(position, count);
  }
}

platform::image_parts panel_parts() {
  platform::image_parts parts;
  const std::int32_t count = Unit1::controls.length();
  if (count == 0) return parts;  // the panel did not start: nothing to reach
  parts.name = "Control panel";
  parts.parts.resize(static_cast<std::size_t>(count));
  for (const tab_stop& stop : tab_order) {
    const std::vector<std::int32_t> members =
        stop.group == 0 ? std::vector<std::int32_t>{stop.control}
                        : std::vector<std::int32_t>(members_of(stop.group).begin(), members_of(stop.group).end());
    const std::int32_t kind = Unit1::group_kinds[static_cast<std::size_t>(stop.group)];
    for (std::size_t position = 0; position < members.size(); ++position) {
      const std::int32_t control = members[position];
      platform::image_part& part = parts.parts[static_cast<std::size_t>(control)];
      part.area = Unit1::controls[control].button;
      part.role = role_of(kind);
      part.name = control_name(stop, static_cast<std::int32_t>(position), static_cast<std::int32_t>(members.size()));
    }
    parts.sections.push_back(members);
  }
  parts.checked = [](std::int32_t control) {
    return control < Unit1::controls.length() && Unit1::controls[control].lit;
  };
  return parts;
}

void describe_panel(platform::TImage& image) { image.SetParts(panel_parts()); }

}  // namespace panel_access
