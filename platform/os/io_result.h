#pragma once
// The result of one read or write, the same for the system's files (files.h) and for the
// sources and targets built on them.

#include <cstddef>

namespace platform::os {

// What one read or write did: `count` bytes, or the system's error number in `error` (then
// `count` says how many bytes were transferred before the failure).
struct io_result {
  std::size_t count = 0;
  int error = 0;
};

}  // namespace platform::os
