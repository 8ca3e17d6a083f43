#pragma once
// Stand-ins for the POSIX calls that shared test files make in cases that only apply to POSIX
// (a named pipe, /dev/zero). They let those files compile for Windows; the cases themselves
// are left out there by their test's filter (tests/windows/CMakeLists.txt), and fail should
// they ever run.

#include <cerrno>

inline int mkfifo(const char*, int) {
  errno = ENOSYS;
  return -1;
}
