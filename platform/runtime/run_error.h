#pragma once
// The run time's fatal error: every checked file operation that fails throws EInOutError with
// the operating system's error code and the fixed address of the place that called it, and
// the program's outer frame turns it into the one-line report "Runtime error NNN at XXXXXXXX"
// on standard output and the exit code NNN.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::runtime {

// Identifies a place in the program that can fail; the error report prints it as eight
// hexadecimal digits, the same on every run.
using CodeAddress = std::uint32_t;

// A failed file operation. `code` is the error code as the report and the exit code give it:
// the operating system's error number taken modulo 256, or 255 where that would be 0. It is
// no platform::Exception: nothing shows it as a message, and only the outer frame catches it.
class EInOutError : public std::runtime_error {
 public:
  EInOutError(int os_error, CodeAddress address);
  int code() const noexcept { return code_; }
  CodeAddress address() const noexcept { return address_; }

 private:
  int code_;
  CodeAddress address_;
};

// The report line for `code` (already 0 to 255) at `address`, with its CR LF:
// "Runtime error   2 at 0001A010\r\n".
std::string format_error_line(int code, CodeAddress address);

}  // namespace platform::runtime
