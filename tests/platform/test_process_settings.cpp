// The process settings on POSIX: a reader that has gone costs only the lost text, a program
// started afterwards gets SIGPIPE's default back, and the limit on open files is raised as far
// as the hard limit allows and never lowered. Each case runs in a child process of its own,
// since the settings hold for the whole process.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>

#include "platform/os/process_settings.h"

namespace {

using platform::os::keep_running_without_readers;
using platform::os::raise_open_file_limit;

// Runs `body` in a child process; returns its wait status.
int in_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(ProcessSettings, AWriteToAGoneReaderFailsAndTheProgramGoesOn) {
  const int status = in_child([] {
    keep_running_without_readers();
    int ends[2];
    if (::pipe(ends) != 0) return 2;
    ::close(ends[0]);
    const ssize_t written = ::write(ends[1], "lost", 4);
    return written == -1 && errno == EPIPE ? 0 : 3;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Whatever SIGPIPE was when the program started (ignored, say, by its parent), a program it
// starts afterwards, such as the bus launcher, is ended by the signal as programs expect.
TEST(ProcessSettings, AStartedProgramGetsTheDefaultBack) {
  const int status = in_child([] {
    ::signal(SIGPIPE, SIG_IGN);
    keep_running_without_readers();
    ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
    return 2;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the started program ended with status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

TEST(ProcessSettings, TheOpenFileLimitIsRaisedUpToTheHardLimit) {
  struct limit_case {
    rlim_t soft, hard;
    std::uint64_t wanted, expected;
  };
  const limit_case cases[] = {
      {23, 4096, 1024, 1024},    // raised to what is wanted
      {23, 100, 1024, 100},      // only as far as the hard limit
      {23, 23, 1024, 23},        // the hard limit itself is reached already
      {2048, 4096, 1024, 2048},  // a higher limit is never lowered
  };
  for (const limit_case& limit : cases) {
    SCOPED_TRACE(testing::Message() << "soft " << limit.soft << ", hard " << limit.hard);
    const int status = in_child([&limit] {
      const rlimit start{limit.soft, limit.hard};
      if (::setrlimit(RLIMIT_NOFILE, &start) != 0) return 2;
      if (raise_open_file_limit(limit.wanted) != limit.expected) return 3;
      rlimit now{};
      ::getrlimit(RLIMIT_NOFILE, &now);
      return now.rlim_cur == limit.expected && now.rlim_max == limit.hard ? 0 : 4;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not set the limits, 3: the returned limit, 4: the limits in place";
  }
}

}  // namespace
