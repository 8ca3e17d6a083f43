#pragma once
// Colours as the platform encodes them: 0x00BBGGRR for an RGB colour, and the high byte 0x80
// with an index for a system colour, whose real value the desktop decides.

#include <cstdint>

namespace platform {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
// The face colour of buttons and dialogs: the form's background.
inline constexpr TColor clBtnFace = 0x8000000F;

struct rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const rgb&, const rgb&) = default;
};

constexpr bool is_system_color(TColor color) { return (color & 0xFF000000u) == 0x80000000u; }

// The red, green and blue of a colour; system colours take the classic desktop's values.
constexpr rgb to_rgb(TColor color) {
  if (color == clBtnFace) return {240, 240, 240};
  if (is_system_color(color)) return {0, 0, 0};
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

}  // namespace platform
