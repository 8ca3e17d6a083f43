#pragma once
// The backend's objects behind a form and an image. A program works with TForm and TImage
// alone; the core's application, a backend's own helpers and the tests and benchmarks that look
// at what a backend made reach the window and the view through backend::peer::of.

#include "platform/forms/backend.h"
#include "platform/forms/forms.h"

namespace platform::backend {

struct peer {
  // The backend's window of `form`.
  static FormWindow& of(TForm& form) noexcept;
  // The backend's view of `image`.
  static ImageView& of(TImage& image) noexcept;
};

}  // namespace platform::backend
