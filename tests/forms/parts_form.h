#pragma once
// A form whose one image has six parts, and records every call of its handlers: what the tests
// of the parts on the headless backend and on Windows share.
//
//   0 check box (10,10)    1 radio button (200,10)    4 radio button (400,10)
//   2 push button (10,100) 3 check box (200,100)
//                                                     5 push button (400,300)
//
// Sections: {0, 1}, {2, 3}, {4, 5}, so that a section's parts are spread apart; an image of
// 600 x 400 at the client area's corner.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace parts_test {

// What one handler call received.
struct handler_call {
  bool down;
  platform::TMouseButton button;
  platform::TShiftState shift;
  std::int32_t x, y;
  friend bool operator==(const handler_call&, const handler_call&) = default;
};

inline constexpr char caption[] = "parts form";

class TPartsForm : public platform::TForm {
 public:
  TPartsForm() : TForm(description) {
    publish("Image1", Image1);
    publish("pressed", handler(true));
    publish("released", handler(false));
  }
  platform::TImage* Image1 = nullptr;
  std::vector<handler_call> calls;

 private:
  platform::TMouseEvent handler(bool down) {
    return [this, down](platform::TObject*, platform::TMouseButton button, platform::TShiftState shift, std::int32_t x,
                        std::int32_t y) {
      calls.push_back({down, button, shift, x, y});
    };
  }
  static constexpr platform::image_description images[] = {
      {.Name = "Image1", .Width = 600, .Height = 400, .OnMouseDown = "pressed", .OnMouseUp = "released"}};
  static constexpr platform::form_description description = {
      .Left = 40, .Top = 40, .Width = 800, .Height = 600, .Caption = caption, .Images = images};
};

// The parts' areas and roles, by part.
inline constexpr platform::rect part_areas[] = {{10, 10, 50, 40},     {200, 10, 240, 40}, {10, 100, 50, 130},
                                                {200, 100, 240, 130}, {400, 10, 440, 40}, {400, 300, 440, 330}};
inline constexpr platform::part_role part_roles[] = {
    platform::part_role::check_box, platform::part_role::radio_button, platform::part_role::push_button,
    platform::part_role::check_box, platform::part_role::radio_button, platform::part_role::push_button};

// The six parts, part i on while `lit[i]` is (the vector must outlive the parts).
inline platform::image_parts six_parts(const std::vector<bool>& lit) {
  platform::image_parts parts;
  parts.name = "six parts";
  for (int i = 0; i < 6; ++i) parts.parts.push_back({part_areas[i], part_roles[i], "part " + std::to_string(i)});
  parts.sections = {{0, 1}, {2, 3}, {4, 5}};
  parts.checked = [&lit](std::int32_t part) { return lit[static_cast<std::size_t>(part)]; };
  return parts;
}

}  // namespace parts_test
