#pragma once
// The description of the panel's form, applied to TForm1 when it is created: its place, size,
// caption, colours and scroll bars, its one image, and the handlers bound by name.

#include <array>

#include "platform/forms/forms.h"

namespace Unit1 {

inline constexpr std::array<platform::image_description, 1> form_images = {{
    {
        .Name = "Image1",
        .Left = 0,
        .Top = 0,
        .Width = 745,  // replaced by the picture's size in starten
        .Height = 900,
        .OnMouseDown = "muis_neer",
        .OnMouseUp = "muis_op",
    },
}};

inline constexpr platform::form_description form_description = {
    .Left = 192,
    .Top = 158,
    .Width = 728,
    .Height = 525,
    .Caption = "Yamaha Electone HC-2",
    .Color = platform::clBtnFace,
    .Font = {.Name = "MS Sans Serif",
             .Height = -11,
             .Color = platform::clWindowText,
             .Charset = platform::default_charset},
    .HorzScrollBar = {.Smooth = true, .Tracking = true},
    .VertScrollBar = {.Smooth = true, .Tracking = true},
    .DoubleBuffered = false,  // starten switches it on
    .PixelsPerInch = 96,
    .TextHeight = 13,
    .OnCreate = "starten",
    .Images = form_images,
};

}  // namespace Unit1
