// The process settings (see process_settings.h) on POSIX systems: the standard descriptors, the
// malloc arenas where the C library is glibc, SIGPIPE and the limit on open files.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>  // any C library header: it defines __GLIBC__ where glibc is the one

#include "platform/os/process_settings.h"

#if defined(__GLIBC__)
#include <malloc.h>  // mallopt
#endif

namespace platform::os {

namespace {

// With glibc, each thread that allocates gets an arena of its own, and each arena takes 64 MiB
// of address space at once. Under an address-space limit (ulimit -v) the arenas of Qt's
// threads leave almost nothing at some limits, and the next small allocation fails where
// nothing handles it: GLib aborts, Qt's X11 plugin gives up inside QApplication's constructor
// and waits for its own event thread forever. One arena serves every thread instead: besides
// the window's own, Qt's threads allocate little. (Measured on Qt 6.4; this turns on glibc,
// not on the Qt version.)
void use_one_malloc_arena() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void do_nothing(int) {}

}  // namespace

void apply_process_settings() {
  open_standard_descriptors();
  use_one_malloc_arena();
  keep_running_without_readers();
}

void open_standard_descriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // Not close-on-exec: a program started from this one gets its standard descriptors too.
    // The lower ones are open by now, so the lowest free number is this one; should it not
    // be, the descriptor is moved there.
    const int null = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null < 0 || null == descriptor) continue;  // without /dev/null it stays closed
    ::dup2(null, descriptor);
    ::close(null);
  }
}

void keep_running_without_readers() {
  struct sigaction action {};
  action.sa_handler = do_nothing;
  ::sigemptyset(&action.sa_mask);
  // Calls that the signal arrives in are resumed, as they would be with the signal ignored.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &action, nullptr);
}

std::uint64_t raise_open_file_limit(std::uint64_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const auto as_count = [](rlim_t value) {
    return value == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(value);
  };
  if (as_count(limit.rlim_cur) >= wanted) return as_count(limit.rlim_cur);
  const rlim_t raised = as_count(limit.rlim_max) < wanted ? limit.rlim_max : static_cast<rlim_t>(wanted);
  const rlim_t before = limit.rlim_cur;
  limit.rlim_cur = raised;
  if (raised != before && ::setrlimit(RLIMIT_NOFILE, &limit) != 0) return as_count(before);
  return as_count(raised);
}

}  // namespace platform::os
