#pragma once
// The description of the panel's form, streamed into TForm1 when it is created: its place,
// size, caption, colours and scroll bars, its one image and the handlers bound by name.

#include <string_view>

namespace Unit1 {

inline constexpr std::string_view form_description = R"(
object Form1: TForm1
  Left = 192
  Top = 158
  Width = 728
  Height = 525
  Caption = 'Yamaha Electone HC-2'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  HorzScrollBar.Smooth = True
  HorzScrollBar.Tracking = True
  VertScrollBar.Smooth = True
  VertScrollBar.Tracking = True
  OldCreateOrder = False
  OnCreate = starten
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 745
    Height = 900
    OnMouseDown = muis_neer
    OnMouseUp = muis_op
  end
end
)";

}  // namespace Unit1
