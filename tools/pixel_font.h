#pragma once
// A tiny 5 x 7 pixel font of our own for the few words on the panel picture: capital letters,
// digits, the space, the hyphen and the full stop.

#include <array>
#include <cstdint>
#include <string_view>

namespace pixel_font {

inline constexpr int glyph_width = 5;
inline constexpr int glyph_height = 7;

// Seven rows, top first; bit 4 of a row is the leftmost pixel.
using glyph = std::array<std::uint8_t, glyph_height>;

// The glyph of `character` (lower case as upper case); a character the font lacks draws as a
// filled box, so that a missing glyph is seen at once.
glyph glyph_of(char character);

// Whether the font has a glyph of its own for `character`.
bool has_glyph(char character);

// Width in font pixels of `text` with `spacing` empty columns between characters.
int text_width(std::string_view text, int spacing = 1);

}  // namespace pixel_font
