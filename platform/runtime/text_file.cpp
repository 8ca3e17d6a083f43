// The run time's files on the operating system's files (platform/os/files.h), and the console
// program's outer frame. Every failure becomes EInOutError with the system's own error number.

#include "platform/runtime/text_file.h"

#include <algorithm>
#include <string>

#include "platform/os/files.h"

namespace platform::runtime {

InputFile::InputFile() : file_(std::make_unique<os::ReadOnlyFile>()) {}

// The file, if still open, closes with the system's file.
InputFile::~InputFile() = default;

void InputFile::open(const char* name, CodeAddress at) {
  if (const int error = file_->open(name, os::ReadOnlyFile::accept::anything_but_folders); error != 0)
    throw EInOutError(error, at);
}

void InputFile::close(CodeAddress at) {
  if (const int error = file_->close(); error != 0) throw EInOutError(error, at);
}

os::io_result InputFile::read(std::span<char> into) { return file_->read(into); }

os::io_result StandardOutputTarget::write(std::span<const char> bytes) { return os::write_standard_output(bytes); }

TextOutput::TextOutput(ByteTarget& target, std::size_t buffer_size)
    : target_(target), buffer_(std::make_unique<char[]>(std::max<std::size_t>(buffer_size, 1))) {
  next_ = buffer_.get();
  limit_ = next_ + std::max<std::size_t>(buffer_size, 1);
}

int TextOutput::write_out() noexcept {
  const char* from = buffer_.get();
  int error = 0;
  while (from < next_) {
    const os::io_result result = target_.write(std::span<const char>(from, next_));
    if (result.error != 0) {
      error = result.error;
      break;
    }
    from += result.count;
  }
  next_ = buffer_.get();
  return error;
}

void TextOutput::flush(CodeAddress at) {
  if (const int error = write_out(); error != 0) throw EInOutError(error, at);
}

void TextOutput::flush_quietly() noexcept { write_out(); }

namespace {

StandardOutputTarget standard_output_target;

}  // namespace

TextOutput& standard_output() {
  static TextOutput output(standard_output_target);
  return output;
}

int run_program(void (*body)()) {
  TextOutput& output = standard_output();
  try {
    if (const int error = os::prepare_standard_output(); error != 0) throw EInOutError(error, address_open_output);
    body();
    output.flush(address_program_end);
    return 0;
  } catch (const EInOutError& error) {
    output.flush_quietly();
    const std::string line = error.what();
    StandardOutputTarget report;
    // The report is the last thing the program says; if standard output refuses it, the exit
    // code still tells.
    for (std::size_t written = 0; written < line.size();) {
      const os::io_result result =
          report.write(std::span<const char>(line.data() + written, line.size() - written));
      if (result.error != 0) break;
      written += result.count;
    }
    return error.code();
  }
}

}  // namespace platform::runtime
