// The process settings (see process_settings.h) on POSIX systems: the standard descriptors, the
// malloc arenas where the C library is glibc, SIGPIPE and the limit on open files.

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

// The limit on open files as the process started with it, once raise_open_file_limit has
// raised it; what a forked child gets back.
rlimit open_file_limit_at_start{};
bool open_file_limit_raised = false;

// Runs in every child that the process forks, before it execs anything. The raise is the
// window program's own need: a program it starts (D-Bus's bus launcher, which libdbus starts
// by fork and exec) gets the limit that this one was started with, as it would have without
// the raise; a soft limit above 1024 would also let the child's descriptors outgrow what
// select() can watch. Where the child holds so many descriptors already that it could not open
// one more under that limit, it could not even prepare its exec (libdbus opens /dev/null
// first, and closes the rest only then): its limit stays just above the lowest free number.
// Only calls that are safe in a child of a threaded process are made.
void give_child_the_open_file_limit_at_start() {
  rlimit limit = open_file_limit_at_start;
  int lowest_free = -1;
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO && lowest_free < 0; ++descriptor)
    lowest_free = ::fcntl(descriptor, F_DUPFD, 0);
  if (lowest_free >= 0) {
    ::close(lowest_free);
    if (limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(lowest_free) >= limit.rlim_cur)
      limit.rlim_cur = static_cast<rlim_t>(lowest_free) + 1;
  }
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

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

std::uint64_t open_descriptor_count() {
  // The kernel lists the open descriptors in /proc/self/fd; the one that reads the list is
  // left out.
  if (DIR* const list = ::opendir("/proc/self/fd")) {
    std::uint64_t count = 0;
    while (const dirent* const entry = ::readdir(list))
      if (entry->d_name[0] != '.') ++count;
    ::closedir(list);
    return count - 1;
  }
  // Without /proc, or without a descriptor free to read it: each number below the soft limit
  // is asked for, up to a bound that keeps this quick under a limit in the millions.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const int last = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
  std::uint64_t count = 0;
  for (int descriptor = 0; descriptor < last; ++descriptor)
    if (::fcntl(descriptor, F_GETFD) != -1) ++count;
  return count;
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
  if (raised == before) return as_count(before);
  const rlimit at_start = limit;
  limit.rlim_cur = raised;
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return as_count(before);
  // The first raise keeps the limit the process started with, and from now on a forked child
  // gets it back. pthread_atfork reaches every child made by fork(), as libdbus makes its bus
  // launcher; nothing in the program starts one by posix_spawn or vfork, which it would not.
  if (!open_file_limit_raised) {
    open_file_limit_at_start = at_start;
    open_file_limit_raised = true;
    ::pthread_atfork(nullptr, nullptr, give_child_the_open_file_limit_at_start);
  }
  return as_count(raised);
}

}  // namespace platform::os
