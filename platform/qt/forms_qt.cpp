// The application object, the form and the image control on Qt 6 Widgets (see forms.h).

#include <QFont>
#include <QMessageBox>
#include <QScrollBar>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/qt/peers.h"
#include "platform/qt/qt_convert.h"

namespace platform {

namespace {

TApplication the_application;

// Qt's own notes (a missing runtime folder, what a platform plugin cannot do) would reach the
// console, where the program writes nothing. A fatal one (no display to connect to) is
// reported on standard output, and the program ends with a failure instead of a crash.
void quiet_messages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  std::cout << message.trimmed().toStdString() << std::endl;
  std::_Exit(1);
}

}  // namespace

TApplication* const Application = &the_application;

std::string error_box_text(const std::string& message) {
  if (message.ends_with('.')) return message;
  return message + '.';
}

// ---- TImage ----

TImage::TImage(TForm& owner, std::string name)
    : owner_(owner), name_(std::move(name)), peer_(std::make_unique<Peer>()) {
  peer_->widget = new qt::ImageWidget(*this, &owner.peer().window->content());
  peer_->widget->setGeometry(left_, top_, width_, height_);
  peer_->widget->show();
  owner.peer().window->fit_content();
}

TImage::~TImage() { delete peer_->widget; }

void TImage::SetLeft(std::int32_t left) { set_bounds(left, top_, width_, height_); }
void TImage::SetTop(std::int32_t top) { set_bounds(left_, top, width_, height_); }
void TImage::SetWidth(std::int32_t width) { set_bounds(left_, top_, width, height_); }
void TImage::SetHeight(std::int32_t height) { set_bounds(left_, top_, width_, height); }

void TImage::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (!peer_->widget) return;
  peer_->widget->setGeometry(left_, top_, width_, height_);
  // The picture may have changed as a whole (a load, a conversion) before a new size is set.
  peer_->widget->update();
  owner_.peer().window->fit_content();
}

// ---- TControlScrollBar ----

void TControlScrollBar::SetSmooth(bool smooth) {
  smooth_ = smooth;
  form_.peer().window->set_smooth(which_, smooth);
}

void TControlScrollBar::SetTracking(bool tracking) {
  tracking_ = tracking;
  form_.peer().window->set_tracking(which_, tracking);
}

// ---- TForm ----

TForm::TForm(std::string_view description) : description_(description), peer_(std::make_unique<Peer>()) {
  peer_->window = std::make_unique<qt::FormWindow>(*this);
  SetColor(color_);
  SetFont(font_);
  SetBounds(left_, top_, width_, height_);
  const QIcon& icon = Application->peer().icon;
  if (!icon.isNull()) peer_->window->setWindowIcon(icon);
  // Qt's own scroll bars track by default; the form's do not until told.
  HorzScrollBar().SetTracking(false);
  VertScrollBar().SetTracking(false);
}

TForm::~TForm() {
  // The components go first: each deletes its widget while the window still exists.
  components_.clear();
  peer_->window.reset();
}

void TForm::Create() {
  apply(read_form_description(description_));
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    Application->HandleException();
  }
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  peer_->window->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  peer_->window->set_outer_geometry(QRect(left, top, width, height));
}

std::int32_t TForm::ClientWidth() const { return peer_->window->viewport()->width(); }
std::int32_t TForm::ClientHeight() const { return peer_->window->viewport()->height(); }

void TForm::SetColor(TColor color) {
  color_ = color;
  peer_->window->set_background(qt::to_qcolor(color));
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  QFont qfont(QString::fromStdString(font.Name));
  // A negative height counts the characters without their leading, in pixels.
  qfont.setPixelSize(std::max(std::abs(font.Height), 1));
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  qfont.setStrikeOut(font.StrikeOut);
  peer_->window->setFont(qfont);
  QPalette palette = peer_->window->palette();
  palette.setColor(QPalette::WindowText, qt::to_qcolor(font.Color));
  peer_->window->setPalette(palette);
}

bool TForm::Visible() const { return peer_->window->isVisible(); }

void TForm::Show() {
  peer_->window->show();
  peer_->window->frame_changed();
}

void TForm::Close() { peer_->window->close(); }

void TForm::publish(const std::string& name, TImage*& field) { image_fields_[name] = &field; }
void TForm::publish(const std::string& name, TNotifyEvent handler) { notify_handlers_[name] = std::move(handler); }
void TForm::publish(const std::string& name, TMouseEvent handler) { mouse_handlers_[name] = std::move(handler); }

// ---- TApplication ----

TApplication::TApplication() : peer_(std::make_unique<Peer>()) {}

TApplication::~TApplication() {
  // A program that did not call Done leaves its windows to the end of the process.
  if (peer_->application) {
    for (auto& form : forms_) form.release();
    (void)peer_->application.release();
  }
}

void TApplication::Initialize() {
  if (peer_->application) return;
  // Qt reads options from the command line; the program's own is not handed on.
  peer_->argv[0] = program_invocation_name;
  qInstallMessageHandler(quiet_messages);
  peer_->application = std::make_unique<QApplication>(peer_->argc, peer_->argv);
  if (peer_->icon_xpm) SetIcon(peer_->icon_xpm);
}

TForm& TApplication::adopt(std::unique_ptr<TForm> form) {
  if (!main_form_) main_form_ = form.get();
  forms_.push_back(std::move(form));
  return *forms_.back();
}

void TApplication::Run() {
  if (!peer_->application || !main_form_) return;
  main_form_->Show();
  QApplication::exec();
}

void TApplication::FreeForms() {
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Done() {
  FreeForms();
  peer_->application.reset();
}

std::string TApplication::Title() const {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return program.stem().string();
  return std::filesystem::path(program_invocation_name).stem().string();
}

void TApplication::SetIcon(const char* const* xpm) {
  peer_->icon_xpm = xpm;
  if (!peer_->application) return;  // Initialize sets it
  peer_->icon = QIcon(QPixmap(xpm));
  QApplication::setWindowIcon(peer_->icon);
  for (auto& form : forms_) form->peer().window->setWindowIcon(peer_->icon);
}

void TApplication::ShowException(const std::exception& error) {
  const std::string text = error_box_text(error.what());
  if (!peer_->application) {
    // No window system yet: the error goes to standard output as text.
    std::cout << text << std::endl;
    return;
  }
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()), QString::fromStdString(text), QMessageBox::Ok,
                  nullptr);
  box.exec();
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(Exception("An unknown exception"));
  }
}

}  // namespace platform
