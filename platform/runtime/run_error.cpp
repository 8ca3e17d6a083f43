// The error report's text. It is built with snprintf so that the message of the exception and
// the line on standard output are the same characters.

#include "platform/runtime/run_error.h"

#include <cstdio>

namespace platform::runtime {

namespace {

// The exit code carries only the low byte. An error number whose low byte is 0 (Windows has
// such numbers) would make the failure look like success: it is reported as 255 instead.
int reported_code(int os_error) {
  const int low_byte = ((os_error % 256) + 256) % 256;
  return low_byte == 0 && os_error != 0 ? 255 : low_byte;
}

}  // namespace

EInOutError::EInOutError(int os_error, CodeAddress address)
    : std::runtime_error(format_error_line(reported_code(os_error), address)),
      code_(reported_code(os_error)),
      address_(address) {}

std::string format_error_line(int code, CodeAddress address) {
  char line[40];
  const int length =
      std::snprintf(line, sizeof line, "Runtime error %3d at %08X\r\n", code, static_cast<unsigned>(address));
  return std::string(line, static_cast<std::size_t>(length));
}

}  // namespace platform::runtime
