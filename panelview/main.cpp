// The panel program: one window with the panel picture, whose buttons the mouse, the keyboard,
// a screen reader and touch operate.
// The main block starts the application, creates the form (which loads the picture and
// starts the panel state) and runs the message loop until the window is closed.

#include <iostream>

#include "panelview/Unit1.h"
#include "panelview/Unit1_form.h"
#include "panelview/panel_access.h"
#include "panelview/resources/panelview_icon.h"
#include "panelview/resources/panelview_icon_renderings.h"
#include "platform/core/exception.h"
#include "platform/forms/forms.h"

int main() {
  // The program is built as a console program (on Windows for the console subsystem): fatal
  // errors below go to standard output as text, and the panel window is a top-level window of
  // its own.
  // The modules' initialization has run by now (their static data).
  int exit_code = 0;
  try {
    platform::Application->Initialize();
    platform::icon_picture icon = panelview::main_icon.picture();
    icon.renderings = panelview::main_icon_renderings();
    platform::Application->SetIcon(icon);
    platform::Application->CreateForm(Unit1::Form1);
    // The panel's controls, for the keyboard, screen readers and touch.
    panel_access::describe_panel(*Unit1::Form1->Image1);
    platform::Application->Run();
  } catch (...) {
    std::cout << platform::error_box_text(platform::handled_exception_message()) << std::endl;
    exit_code = 1;
  }
  // The modules' finalization: the panel state first, then the forms with their pictures.
  Unit1::finalize();
  platform::Application->Done();
  return exit_code;
}
