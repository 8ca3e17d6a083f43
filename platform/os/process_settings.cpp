// The process settings of platform/os/process_settings.h: POSIX signals and resource limits.

#include "platform/os/process_settings.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#endif

namespace platform::os {

#if !defined(_WIN32)

namespace {

void do_nothing(int) {}

}  // namespace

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

#else

void keep_running_without_readers() {}

std::uint64_t raise_open_file_limit(std::uint64_t) { return UINT64_MAX; }

#endif

}  // namespace platform::os
