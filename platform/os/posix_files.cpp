// The operating system's files on POSIX (Linux): descriptors opened with open(2), read with
// read and pread, standard output written with write(2). Every call that a signal can interrupt
// is retried, and a write to a non-blocking standard output that finds it full waits for room;
// every other failure is handed on as errno, unchanged.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files.h"

namespace platform::os {

namespace {

int descriptor_of(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

read_only_file::~read_only_file() {
  if (is_open()) ::close(descriptor_of(handle_));
}

int read_only_file::open(const char* name, accept what) {
  if (is_open()) close();
  // A picture is opened non-blocking, so that a named pipe without a writer cannot make the
  // open wait forever (it is refused below); any other file opens as reading it always has.
  const int flags = O_RDONLY | O_CLOEXEC | (what == accept::regular_files ? O_NONBLOCK : 0);
  int descriptor;
  do {
    descriptor = ::open(name, flags);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return errno;

  // POSIX opens a folder for reading; neither caller can read one, and saying so here names
  // the open as the place that failed.
  struct stat status {};
  int error = 0;
  if (::fstat(descriptor, &status) != 0)
    error = errno;
  else if (S_ISDIR(status.st_mode))
    error = EISDIR;
  else if (what == accept::regular_files && !S_ISREG(status.st_mode))
    error = EINVAL;  // a device or a pipe; POSIX has no number for "not a regular file"
  if (error != 0) {
    ::close(descriptor);
    return error;
  }
  handle_ = descriptor;
  size_ = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
  return 0;
}

io_result read_only_file::read(std::span<char> into) {
  for (;;) {
    const ssize_t count = ::read(descriptor_of(handle_), into.data(), into.size());
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno != EINTR) return {0, errno};
  }
}

io_result read_only_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t count =
        ::pread(descriptor_of(handle_), into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return {done, errno};
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  return {done, 0};
}

int read_only_file::close() {
  if (!is_open()) return 0;
  const int descriptor = descriptor_of(handle_);
  handle_ = closed;
  size_ = 0;
  // A close that a signal interrupts has still released the descriptor on Linux.
  if (::close(descriptor) != 0 && errno != EINTR) return errno;
  return 0;
}

int prepare_standard_output() {
  // A reader that goes away makes the next write fail with EPIPE instead of raising SIGPIPE,
  // and a file that reaches the size limit (ulimit -f) makes it fail with EFBIG instead of
  // raising SIGXFSZ: either way the program reports the failure and ends with its number.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  // Closed or open only for reading: the system gives no number that says so (a closed one
  // gives EBADF, a read-only one none at all), so the run time's own stands for both.
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return error_not_open_for_output;
  return 0;
}

namespace {

// Waits until standard output can take more, or has failed: the write that follows then tells
// which (a reader that has gone, say, gives EPIPE). Returns 0, or poll's error number.
int await_room_in_standard_output() {
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  while (::poll(&output, 1, -1) < 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

io_result write_standard_output(std::span<const char> bytes) {
  for (;;) {
    const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count > 0) return {static_cast<std::size_t>(count), 0};
    // A write that takes nothing would never finish.
    if (count == 0) return {0, bytes.empty() ? 0 : EIO};
    if (errno == EINTR) continue;
    // Standard output may be non-blocking (a descriptor shared with a program that made it
    // so): one that is full makes the write fail at once instead of waiting, which is not a
    // failure of the output. Only then does the program wait, so a write that goes through
    // costs nothing more.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (const int error = await_room_in_standard_output(); error != 0) return {0, error};
      continue;
    }
    return {0, errno};
  }
}

std::string program_file_path() {
  // The kernel's link to the running program file; failing that, the name it was started by
  // (argv[0], which glibc keeps). Read with readlink(2) rather than std::filesystem, whose
  // start-up code would otherwise run in every program that links this file.
  std::string program(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0) break;
    if (static_cast<std::size_t>(length) < program.size()) {
      program.resize(static_cast<std::size_t>(length));
      return program;
    }
    program.resize(program.size() * 2);  // cut short: try again with more room
  }
  return program_invocation_name != nullptr ? program_invocation_name : "";
}

}  // namespace platform::os
