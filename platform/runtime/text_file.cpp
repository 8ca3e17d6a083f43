// The run time's files on POSIX descriptors, and the console program's outer frame. Interrupted
// system calls are retried; every other failure becomes EInOutError with errno.

#include "platform/runtime/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

namespace platform::runtime {

InputFile::~InputFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void InputFile::open(const char* name, CodeAddress at) {
  int descriptor;
  do {
    descriptor = ::open(name, O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) throw EInOutError(errno, at);
  // POSIX opens a directory for reading; a text file it is not, and saying so here names the
  // open as the place that failed.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(descriptor);
    throw EInOutError(error, at);
  }
  descriptor_ = descriptor;
}

void InputFile::close(CodeAddress at) {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  // A close that a signal interrupts has still released the descriptor on Linux.
  if (::close(descriptor) != 0 && errno != EINTR) throw EInOutError(errno, at);
}

ByteSource::Result InputFile::read(std::span<char> into) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, into.data(), into.size());
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno != EINTR) return {0, errno};
  }
}

ByteTarget::Result DescriptorTarget::write(std::span<const char> bytes) {
  for (;;) {
    const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
    if (count > 0) return {static_cast<std::size_t>(count), 0};
    // A write that takes nothing would never finish.
    if (count == 0) return {0, EIO};
    if (errno != EINTR) return {0, errno};
  }
}

TextOutput::TextOutput(ByteTarget& target, std::size_t buffer_size)
    : target_(target), buffer_(std::make_unique<char[]>(std::max<std::size_t>(buffer_size, 1))) {
  next_ = buffer_.get();
  limit_ = next_ + std::max<std::size_t>(buffer_size, 1);
}

void TextOutput::write_slowly(std::string_view text, std::size_t spaces, CodeAddress at) {
  static constexpr char blanks[] = "                ";
  while (spaces > 0) {
    const std::size_t count = std::min(spaces, sizeof blanks - 1);
    append(blanks, count, at);
    spaces -= count;
  }
  append(text.data(), text.size(), at);
}

void TextOutput::append(const char* bytes, std::size_t count, CodeAddress at) {
  while (count > 0) {
    if (next_ == limit_) flush(at);
    const std::size_t piece = std::min(count, static_cast<std::size_t>(limit_ - next_));
    std::memcpy(next_, bytes, piece);
    next_ += piece;
    bytes += piece;
    count -= piece;
  }
}

int TextOutput::write_out() noexcept {
  const char* from = buffer_.get();
  int error = 0;
  while (from < next_) {
    const ByteTarget::Result result = target_.write(std::span<const char>(from, next_));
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

DescriptorTarget standard_output_target(STDOUT_FILENO);

}  // namespace

TextOutput& standard_output() {
  static TextOutput output(standard_output_target);
  return output;
}

int run_program(void (*body)()) {
  std::signal(SIGPIPE, SIG_IGN);
  TextOutput& output = standard_output();
  try {
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
      throw EInOutError(error_not_open_for_output, address_open_output);
    }
    body();
    output.flush(address_program_end);
    return 0;
  } catch (const EInOutError& error) {
    output.flush_quietly();
    const std::string line = error.what();
    DescriptorTarget report(STDOUT_FILENO);
    // The report is the last thing the program says; if standard output refuses it, the exit
    // code still tells.
    for (std::size_t written = 0; written < line.size();) {
      const ByteTarget::Result result =
          report.write(std::span<const char>(line.data() + written, line.size() - written));
      if (result.error != 0) break;
      written += result.count;
    }
    return error.code();
  }
}

}  // namespace platform::runtime
