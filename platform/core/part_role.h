#pragma once
// What a part of an image that works as a control is, as a screen reader names it: the kinds
// of control that a picture of buttons is made of.

#include <cstdint>

namespace platform {

enum class part_role : std::uint8_t {
  check_box,     // on or off, each press changes it
  radio_button,  // one of several, which a press chooses
  push_button,   // an action, or a button that keeps no state of its own
};

}  // namespace platform
