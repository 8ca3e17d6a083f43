#pragma once
// The operating system's files, as the rest of the platform needs them: a file opened for
// reading (read in order, or at given offsets), standard output, and the program file's own
// name. Each system has one source file behind this header (posix_files.cpp,
// win32_files.cpp); the rest of the program reaches the system's files only through it.
//
// Failures are reported as the system's own error numbers (errno on POSIX, GetLastError on
// Windows), never translated, because the console tool prints them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/os/io_result.h"

namespace platform::os {

// A file opened for reading; closed when it goes out of scope, unchecked.
class read_only_file {
 public:
  // Which kinds of file open accepts.
  enum class accept : std::uint8_t {
    regular_files,        // only a regular file: a folder, a device or a pipe fails
    anything_but_folders  // a folder fails with the system's own error for it
  };

  read_only_file() = default;
  read_only_file(const read_only_file&) = delete;
  read_only_file& operator=(const read_only_file&) = delete;
  ~read_only_file();

  // Opens `name` (UTF-8; relative names from the current folder) for reading, with other
  // programs allowed to read it meanwhile but not to write it where the system can say so.
  // With regular_files it never waits for a writer (a named pipe); otherwise a named pipe
  // opens once its writer comes, as reading one always does. Returns 0, or the system's error
  // number.
  int open(const char* name, accept what);
  bool is_open() const noexcept { return handle_ != closed; }

  // The file's size in bytes, as it was when it was opened (0 for one that is not regular).
  std::uint64_t size() const noexcept { return size_; }

  // Reads at the current position, at most `into.size()` bytes and at least one unless the
  // file has ended. Interrupted calls are retried.
  io_result read(std::span<char> into);
  // Reads from `offset` until `into` is full or the file ends; `count` is short only at the
  // end of the file.
  io_result read_at(std::uint64_t offset, std::span<std::uint8_t> into);

  // Closes the file; returns 0 or the system's error number (the file is closed either way).
  int close();

 private:
  static constexpr std::intptr_t closed = -1;
  std::intptr_t handle_ = closed;  // a descriptor or a HANDLE
  std::uint64_t size_ = 0;
};

// The run time's own error number for a standard output that is not open for writing, where
// the system has none of its own that says so.
inline constexpr int error_not_open_for_output = 105;

// Prepares standard output for a console program: a reader that goes away makes a write fail
// instead of ending the program. Returns 0, or error_not_open_for_output when standard output
// is not open for writing.
int prepare_standard_output();
// Writes some of `bytes` (at least one of a non-empty span unless it fails) to standard output,
// exactly as they are: nothing is translated. Interrupted calls are retried, and a standard
// output that cannot take more yet (a full non-blocking pipe) is waited for.
io_result write_standard_output(std::span<const char> bytes);

// The program file's full path as the system knows it, or failing that the name it was started
// by; empty when neither can be found.
std::string program_file_path();

}  // namespace platform::os
