#pragma once
// The run time's text files on the operating system's files: the input file opened by name,
// the buffered text output, standard output, and the frame that runs a console program and
// reports its fatal error. Every operation is checked at once and throws EInOutError at the
// address its caller gives.

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/line_reader.h"
#include "platform/runtime/run_error.h"

namespace platform::os {
class read_only_file;
}

namespace platform::runtime {

// A file opened for reading by name, as the source of a line_reader.
class input_file : public byte_source {
 public:
  input_file();
  input_file(const input_file&) = delete;
  input_file& operator=(const input_file&) = delete;
  // Closes the file if it is still open, unchecked (only on the way out of a failure).
  ~input_file() override;

  // Opens `name` for reading; a folder cannot be opened (the system's error for it: EISDIR on
  // POSIX). A named pipe is opened as any reader opens one: the open waits for its writer.
  void open(const char* name, CodeAddress at);
  // Closes the file.
  void close(CodeAddress at);
  os::io_result read(std::span<char> into) override;

 private:
  std::unique_ptr<os::read_only_file> file_;  // the system's file (platform/os/files.h)
};

// Where buffered output goes: standard output, or memory in tests.
class byte_target {
 public:
  virtual ~byte_target() = default;
  // Writes some of `bytes` (at least one of a non-empty span unless it fails with the
  // operating system's error number).
  virtual os::io_result write(std::span<const char> bytes) = 0;
};

// The program's standard output as a target, written exactly as the bytes are; writes are
// retried after a signal, and wait where the output cannot take more yet.
class standard_output_target : public byte_target {
 public:
  os::io_result write(std::span<const char> bytes) override;
};

// Output gathered in memory, for tests.
class string_target : public byte_target {
 public:
  os::io_result write(std::span<const char> bytes) override {
    text.append(bytes.data(), bytes.size());
    return {bytes.size(), 0};
  }
  std::string text;
};

// Text output through a buffer of fixed size: written out when it is full and on flush.
class text_output {
 public:
  static constexpr std::size_t default_buffer_size = 64 * 1024;

  explicit text_output(byte_target& target, std::size_t buffer_size = default_buffer_size);

  // Writes `text` right-aligned in `width` characters: first width minus its length spaces
  // (none when it is longer; it is never cut), then the text.
  void write_padded(std::string_view text, std::size_t width, CodeAddress at);
  // Ends the output line with CR LF.
  void write_line_end(CodeAddress at);
  // Puts all `N` bytes into the buffer if it has room for them and says whether it did; when
  // it has not, it writes nothing, and the caller writes them through the calls above, which
  // write out the buffer where they need the room. A record of fixed size goes in with one copy.
  template <std::size_t N>
  bool write_if_room(const char (&bytes)[N]) {
    if (static_cast<std::size_t>(limit_ - next_) < N) return false;
    std::memcpy(next_, bytes, N);
    next_ += N;
    return true;
  }
  // Writes out everything buffered.
  void flush(CodeAddress at);
  // Writes out what it can of the buffer and forgets the rest, reporting nothing (before the
  // error report, which must come after what was written).
  void flush_quietly() noexcept;

 private:
  // Writes out the buffer; returns the error number of a failed write (the unwritten rest is
  // dropped then) or 0.
  int write_out() noexcept;

  byte_target& target_;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* limit_;
};

// The program's standard output as a text file.
text_output& standard_output();

// Runs a console program's body: checks that standard output is open for writing (105 if
// not), runs `body`, writes out standard output, and returns 0. When a checked operation
// fails it writes out what was buffered, then the error report line, and returns its code.
// A closed pipe makes a write fail with EPIPE instead of ending the program.
int run_program(void (*body)());

// The fixed addresses of the frame's own checked operations.
inline constexpr CodeAddress address_open_output = 0x00000110;
inline constexpr CodeAddress address_program_end = 0x00000120;

}  // namespace platform::runtime
