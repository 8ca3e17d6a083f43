// The process settings on POSIX: closed standard descriptors are opened on /dev/null, a reader
// that has gone costs only the lost text, a program started afterwards gets SIGPIPE's default
// back, the open descriptors are counted, and the limit on open files is raised as far as the
// hard limit allows and never lowered, while a forked child gets the limit back that the
// process started with. Each case runs in a child process of its own, since the settings hold
// for the whole process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>

#include "platform/os/process_settings.h"

namespace {

using platform::os::keep_running_without_readers;
using platform::os::open_descriptor_count;
using platform::os::open_standard_descriptors;
using platform::os::raise_open_file_limit;

// Runs `body` in a child process; returns its wait status.
int in_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// Whether descriptor `descriptor` is open on the file `expected` (compared by device and inode)
// with the access `access` (O_RDONLY, O_WRONLY).
bool open_on(int descriptor, const struct stat& expected, int access) {
  struct stat now {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  return ::fstat(descriptor, &now) == 0 && now.st_dev == expected.st_dev && now.st_ino == expected.st_ino &&
         flags >= 0 && (flags & O_ACCMODE) == access;
}

// How many descriptors the process has open, the one that reads the count among them.
int open_descriptors() {
  const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
  return static_cast<int>(std::distance(begin(entries), end(entries)));
}

TEST(ProcessSettings, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  struct closed_case {
    const char* name;
    bool closed[3];
  };
  const closed_case cases[] = {
      {"none", {false, false, false}},           {"standard input", {true, false, false}},
      {"standard output", {false, true, false}}, {"standard error", {false, false, true}},
      {"input and error", {true, false, true}},  {"all three", {true, true, true}},
  };
  for (const closed_case& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = in_child([&c] {
      // Each open one is a pipe's end, which must stay as it is.
      int ends[2];
      struct stat null_file {};
      struct stat pipe_file {};
      if (::pipe(ends) != 0 || ::stat("/dev/null", &null_file) != 0 || ::fstat(ends[0], &pipe_file) != 0) return 2;
      for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (::dup2(descriptor == 0 ? ends[0] : ends[1], descriptor) < 0) return 2;
        if (c.closed[descriptor]) ::close(descriptor);
      }
      ::close(ends[0]);
      ::close(ends[1]);
      const int open_before = open_descriptors();
      const int closed = c.closed[0] + c.closed[1] + c.closed[2];
      open_standard_descriptors();
      for (int descriptor = 0; descriptor < 3; ++descriptor) {
        const int access = descriptor == 0 ? O_RDONLY : O_WRONLY;
        if (!open_on(descriptor, c.closed[descriptor] ? null_file : pipe_file, access)) return 10 + descriptor;
      }
      // Nothing else is left open.
      return open_descriptors() == open_before + closed ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the setting up failed, 1N: descriptor N is not what it should be, "
                                      << "3: another descriptor was left open";
  }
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

// What a child forked now finds: its soft limit on open files, and whether it can open a file.
struct forked_child {
  rlim_t soft = 0;
  bool can_open = false;
};

forked_child what_a_forked_child_finds() {
  forked_child found;
  int ends[2];
  if (::pipe(ends) != 0) return found;
  const pid_t child = ::fork();
  if (child == 0) {
    forked_child seen;
    rlimit now{};
    ::getrlimit(RLIMIT_NOFILE, &now);
    seen.soft = now.rlim_cur;
    seen.can_open = ::open("/dev/null", O_RDONLY) >= 0;
    ::_exit(::write(ends[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
  }
  ::close(ends[1]);
  if (child < 0 || ::read(ends[0], &found, sizeof found) != sizeof found) found = {};
  ::close(ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return found;
}

// A raise holds for the process itself; a child it forks, as D-Bus forks its bus launcher,
// starts with the soft limit that the process was started with.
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
      if (now.rlim_cur != limit.expected || now.rlim_max != limit.hard) return 4;
      return what_a_forked_child_finds().soft == limit.soft ? 0 : 5;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not set the limits, 3: the returned limit, 4: the limits in place, "
                                      << "5: the forked child's limit";
  }
}

// A child that holds more descriptors than the limit the process started with could not open a
// single one under it before its exec; it gets a limit that lets it, still below the raised one.
TEST(ProcessSettings, AForkedChildCanStillOpenAFile) {
  const int status = in_child([] {
    const rlimit start{23, 4096};
    if (::setrlimit(RLIMIT_NOFILE, &start) != 0 || raise_open_file_limit(1024) != 1024) return 2;
    for (int opened = 0; opened < 30; ++opened)
      if (::open("/dev/null", O_RDONLY) < 0) return 2;
    const forked_child found = what_a_forked_child_finds();
    if (!found.can_open) return 3;
    return found.soft > 23 && found.soft < 1024 ? 0 : 4;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not set up the descriptors, 3: the child could not open a file, "
                                    << "4: the child's limit";
}

TEST(ProcessSettings, TheOpenDescriptorsAreCounted) {
  const int status = in_child([] {
    const std::uint64_t before = open_descriptor_count();
    if (before != static_cast<std::uint64_t>(open_descriptors() - 1)) return 2;
    int ends[2];
    if (::pipe(ends) != 0) return 3;
    if (open_descriptor_count() != before + 2) return 4;
    ::close(ends[0]);
    return open_descriptor_count() == before + 1 ? 0 : 4;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: a count other than /proc's, 4: a descriptor opened or closed not counted";
}

}  // namespace
