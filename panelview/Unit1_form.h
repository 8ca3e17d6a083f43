#pragma once
// The panel's form: one image showing the panel picture, whose presses and releases go to
// the panel rules of Unit1.h. Its look and its handlers come from its form description
// (Unit1_form_description.h); the handlers reach the form and the image through Form1.

#include <cstdint>

#include "platform/forms/forms.h"

namespace Unit1 {

class TForm1 : public platform::TForm {
 public:
  TForm1();

  platform::TImage* Image1 = nullptr;

 private:
  // The handlers, published by name in the constructor.
  // OnCreate: loads "HC-2.bmp" into Image1, converts it to 24 bits per pixel, sizes Image1 to
  // it and starts the panel state on its canvas.
  void starten(platform::TObject* Sender);
  // Image1's OnMouseDown: a press of any button at picture pixel (X, Y).
  void muis_neer(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                 std::int32_t Y);
  // Image1's OnMouseUp: the release that belongs to a press, wherever it happens.
  void muis_op(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
               std::int32_t Y);
};

// The program's one form, stored before its description is applied.
extern TForm1* Form1;

// The file the picture is loaded from, in the current folder.
inline constexpr const char* picture_file = "HC-2.bmp";

}  // namespace Unit1
