#pragma once
// The backend's halves of the platform's classes: which Qt objects stand behind a TImage, a
// TForm and the application object.

#include <memory>

#include <QApplication>
#include <QIcon>
#include <QPointer>

#include "platform/forms/forms.h"
#include "platform/qt/form_window.h"
#include "platform/qt/image_widget.h"

namespace platform {

struct TImage::Peer {
  QPointer<qt::ImageWidget> widget;  // a child of the form's window, which deletes it
};

struct TForm::Peer {
  std::unique_ptr<qt::FormWindow> window;
};

struct TApplication::Peer {
  // QApplication keeps a reference to its argument count and vector.
  int argc = 1;
  char* argv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> application;
  const char* const* icon_xpm = nullptr;
  QIcon icon;
};

}  // namespace platform
