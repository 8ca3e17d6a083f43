// The panel's form (see Unit1_form.h).

#include "panelview/Unit1_form.h"

#include "panelview/Unit1.h"
#include "panelview/Unit1_form_description.h"

namespace Unit1 {

TForm1* Form1 = nullptr;

// The description binds the image and its handlers through these strings, so a name changed here
// must change there too.
TForm1::TForm1() : TForm(form_description) {
  publish("Image1", Image1);
  publish("starten", &TForm1::starten);
  publish("muis_neer", &TForm1::muis_neer);
  publish("muis_op", &TForm1::muis_op);
}

// Works through Form1 rather than this object, so Form1 has to be set before OnCreate runs.
void TForm1::starten(platform::TObject*) {
  Form1->SetDoubleBuffered(true);
  // A missing, invalid or cut-short file raises here and leaves the panel state empty.
  Form1->Image1->Picture().LoadFromFile(picture_file);
  Form1->Image1->Picture().Bitmap().SetPixelFormat(platform::pf24bit);
  Form1->Image1->SetWidth(Form1->Image1->Picture().Width());
  Form1->Image1->SetHeight(Form1->Image1->Picture().Height());
  // Comes last because start_up paints button areas at once, so the picture must already be loaded
  // and converted.
  start_up(Form1->Image1->Canvas());
}

void TForm1::muis_neer(platform::TObject*, platform::TMouseButton, platform::TShiftState Shift, std::int32_t X,
                       std::int32_t Y) {
  press(X, Y, Shift);
}

void TForm1::muis_op(platform::TObject*, platform::TMouseButton, platform::TShiftState Shift, std::int32_t X,
                     std::int32_t Y) {
  release(X, Y, Shift);
}

}  // namespace Unit1
