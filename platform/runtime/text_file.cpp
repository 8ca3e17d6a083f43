// The run time's files on the operating system's files (platform/os/files.h), and the console
// program's outer frame. Every failure becomes EInOutError with the system's own error number.

#include "platform/runtime/text_file.h"

#include <algorithm>
#include <string>

#include "platform/os/files.h"

namespace platform::runtime {

input_file::input_file() : file_(std::make_unique<os::read_only_file>()) {}

// The file, if still open, closes with the system's file.
input_file::~input_file() = default;

void input_file::open(const char* name, CodeAddress at) {
  if (const int error = file_->open(name, os::read_only_file::accept::anything_but_folders); error != 0)
    throw EInOutError(error, at);
}

void input_file::close(CodeAddress at) {
  if (const int error = file_->close(); error != 0) throw EInOutError(error, at);
}

os::io_result input_file::read(std::span<char> into) { return file_->read(into); }

os::io_result standard_output_target::write(std::span<const char> bytes) { return os::write_standard_output(bytes); }

text_output::text_output(byte_target& target, std::size_t buffer_size)
    : target_(target), buffer_(std::make_unique<char[]>(std::max<std::size_t>(buffer_size, 1))) {
  next_ = buffer_.get();
  limit_ = next_ + std::max<std::size_t>(buffer_size, 1);
}

namespace {

// Copies `count` bytes, at most 8, with two fixed-size copies that may overlap.
void copy_short(char* to, const char* from, std::size_t count) {
  if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + count - 2, from + count - 2, 2);
  } else if (count == 1) {
    *to = *from;
  }
}

}  // namespace

void text_output::write_padded(std::string_view text, std::size_t width, CodeAddress at) {
  const std::size_t spaces = width > text.size() ? width - text.size() : 0;
  // The characters go in through a local pointer: any store of a char may change next_, so
  // through next_ itself each character would wait for the store of the one before.
  char* next = next_;
  // Where the buffer has room for the whole of it, as nearly always, with no test per
  // character.
  if (spaces + text.size() <= 8 && limit_ - next >= 8) {
    std::memcpy(next, "        ", 8);  // one store, of which the text covers the end
    copy_short(next + spaces, text.data(), text.size());
    next_ = next + spaces + text.size();
    return;
  }
  for (std::size_t i = 0; i < spaces + text.size(); ++i) {
    if (next == limit_) {
      next_ = next;
      flush(at);
      next = next_;
    }
    *next++ = i < spaces ? ' ' : text[i - spaces];
  }
  next_ = next;
}

void text_output::write_line_end(CodeAddress at) {
  if (limit_ - next_ >= 2) {
    std::memcpy(next_, "\r\n", 2);
    next_ += 2;
    return;
  }
  write_padded("\r\n", 0, at);
}

int text_output::write_out() noexcept {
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

void text_output::flush(CodeAddress at) {
  if (const int error = write_out(); error != 0) throw EInOutError(error, at);
}

void text_output::flush_quietly() noexcept { write_out(); }

namespace {

standard_output_target the_standard_output_target;

}  // namespace

text_output& standard_output() {
  static text_output output(the_standard_output_target);
  return output;
}

int run_program(void (*body)()) {
  text_output& output = standard_output();
  try {
    if (const int error = os::prepare_standard_output(); error != 0) throw EInOutError(error, address_open_output);
    body();
    output.flush(address_program_end);
    return 0;
  } catch (const EInOutError& error) {
    output.flush_quietly();
    const std::string line = error.what();
    standard_output_target report;
    // The report is the last thing the program says; if standard output refuses it, the exit
    // code still tells.
    for (std::size_t written = 0; written < line.size();) {
      const os::io_result result = report.write(std::span<const char>(line.data() + written, line.size() - written));
      if (result.error != 0) break;
      written += result.count;
    }
    return error.code();
  }
}

}  // namespace platform::runtime
