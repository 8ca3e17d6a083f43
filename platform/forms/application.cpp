// The application object (see forms.h): the forms it owns, the message loop and the error box,
// on the backend the program is linked with.

#include <filesystem>
#include <iostream>

#include "platform/core/exception.h"
#include "platform/forms/backend_peer.h"
#include "platform/forms/forms.h"
#include "platform/os/files.h"

namespace platform {

namespace {

TApplication the_application;

}  // namespace

TApplication* const Application = &the_application;

std::string error_box_text(const std::string& message) {
  if (message.ends_with('.')) return message;
  return message + '.';
}

TApplication::~TApplication() {
  // A program that did not call Done leaves its windows to the end of the process: the window
  // system may be gone already when static objects are destroyed.
  if (running_)
    for (auto& form : forms_) (void)form.release();
}

void TApplication::Initialize() {
  backend::application().start();
  running_ = true;
}

TForm& TApplication::adopt(std::unique_ptr<TForm> form) {
  forms_.push_back(std::move(form));
  return *forms_.back();
}

void TApplication::Run() {
  if (!backend::application().started() || !main_form_) return;
  backend::application().run(backend::peer::of(*main_form_));
}

void TApplication::FreeForms() {
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Done() {
  FreeForms();
  backend::application().stop();
  running_ = false;
}

std::string TApplication::Title() const { return std::filesystem::path(os::program_file_path()).stem().string(); }

void TApplication::SetIcon(const icon_picture& icon) { backend::application().set_icon(icon); }

void TApplication::ShowException(const std::exception& error) {
  const std::string text = error_box_text(error.what());
  if (!backend::application().started()) {
    // No window system yet: the error goes to standard output as text.
    std::cout << text << std::endl;
    return;
  }
  backend::application().show_error_box(Title(), text);
}

void TApplication::HandleException() { ShowException(Exception(handled_exception_message())); }

}  // namespace platform
