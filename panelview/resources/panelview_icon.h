#pragma once
// The program's main icon: 32 x 32 pixels in 16 colours (one of them see-through), a small
// drawing of a stretch of the panel with its lamps, selector buttons and keys. This is the one
// drawing of it; the window, the desktop theme and the Windows resource are all made from it.

#include "platform/core/icon.h"

namespace panelview {

inline constexpr platform::icon_colour icon_colours[] = {
    {' ', {0, 0, 0}, true},
    {'.', {14, 15, 18}},
    {'#', {42, 44, 50}},
    {'+', {74, 78, 87}},
    {'o', {194, 164, 106}},
    {'w', {230, 221, 198}},
    {'W', {255, 251, 240}},
    {'s', {156, 148, 132}},
    {'r', {240, 48, 40}},
    {'d', {58, 32, 32}},
    {'a', {210, 144, 58}},
    {'A', {240, 184, 104}},
    {'R', {178, 58, 50}},
    {'P', {216, 104, 94}},
    {'Q', {122, 36, 32}},
    {'k', {0, 0, 0}},
};

inline constexpr auto main_icon = platform::make_icon<32, 32>(icon_colours, {
    "                                ",
    "                                ",
    "  ............................  ",
    " ..++++++++++++++++++++++++++.. ",
    " .############################. ",
    " .############################. ",
    " .###dddd##rrrr##dddd##rrrr###. ",
    " .############################. ",
    " .##........................##. ",
    " .##.AAAA..WWWW..WWWW..PPPP.##. ",
    " .##.aaaa..wwww..wwww..RRRR.##. ",
    " .##.AAAA..ssss..ssss..QQQQ.##. ",
    " .##........................##. ",
    " .###.....#.....#.....#.....##. ",
    " .############################. ",
    " .#ooooooooooooooooooooooooo##. ",
    " .############################. ",
    " .############################. ",
    " .#.wwk+kwk+kww.wwk+kwk+kww.##. ",
    " .#.wwk+kwk+kww.wwk+kwk+kww.##. ",
    " .#.wwk+kwk+kww.wwk+kwk+kww.##. ",
    " .#.wwk+kwk+kww.wwk+kwk+kww.##. ",
    " .#.wwkkkwkkkww.wwkkkwkkkww.##. ",
    " .#.www.www.www.www.www.www.##. ",
    " .#.www.www.www.www.www.www.##. ",
    " .#.www.www.www.www.www.www.##. ",
    " .#.sss.sss.sss.sss.sss.sss.##. ",
    " .#.........................##. ",
    " ..##########################.. ",
    "  ............................  ",
    "                                ",
    "                                ",
});

}  // namespace panelview
