// The built switchdump program, run in a scratch folder of its own on a "switches.txt" that
// each test writes: standard output byte for byte and the exit code, for the shared list cases,
// a large input, a non-blocking output that fills, and every kind of failure the run time
// reports.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "switch_list_cases.h"

namespace {

namespace fs = std::filesystem;

// Where the program's standard output goes: size_limited is captured under a file-size limit
// (ulimit -f) of size_limit bytes.
enum class output_kind { captured, size_limited, dev_full, closed_pipe, closed, read_only };
constexpr rlim_t size_limit = 12;
// Whether the program runs without the power to read files that forbid it (root has it).
enum class run_permissions { as_is, without_override };

struct run_result {
  std::string printed;
  int exit_code = -1;
};

// The child's exit code when it could not give up the override; the test is skipped then.
constexpr int cannot_drop_override = 199;

class SwitchdumpProgram : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "switchdump-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_ / "switches.txt", fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }

  void write_input(const std::string& bytes) {
    std::ofstream(folder_ / "switches.txt", std::ios::binary | std::ios::trunc) << bytes;
  }

  run_result run(output_kind output = output_kind::captured, run_permissions permissions = run_permissions::as_is) {
    const fs::path capture = folder_ / "stdout.bin";
    int pipe_ends[2] = {-1, -1};
    if (output == output_kind::closed_pipe && pipe(pipe_ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(folder_.c_str()) != 0) _exit(198);
      if (output == output_kind::size_limited) {
        const rlimit limit{size_limit, size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(198);
      }
      int target = -1;
      switch (output) {
        case output_kind::size_limited:
        case output_kind::captured: target = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); break;
        case output_kind::dev_full: target = open("/dev/full", O_WRONLY); break;
        case output_kind::closed_pipe:
          target = pipe_ends[1];
          close(pipe_ends[0]);
          break;
        case output_kind::read_only: target = open("/dev/null", O_RDONLY); break;
        case output_kind::closed: close(STDOUT_FILENO); break;
      }
      if (target >= 0 && dup2(target, STDOUT_FILENO) < 0) _exit(198);
      if (permissions == run_permissions::without_override && geteuid() == 0) {
        // A root program keeps after exec only what the bounding set allows.
        if (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
            prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0) {
          _exit(cannot_drop_override);
        }
      }
      // A program that hangs is ended, and the test sees no exit code.
      alarm(30);
      execl(SWITCHDUMP_PROGRAM, "switchdump", static_cast<char*>(nullptr));
      _exit(197);
    }
    if (output == output_kind::closed_pipe) {
      // The reader is gone before the program writes anything.
      close(pipe_ends[0]);
      close(pipe_ends[1]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run_result result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream printed(capture, std::ios::binary);
    result.printed.assign(std::istreambuf_iterator<char>(printed), {});
    return result;
  }

  // What the reader of a non-blocking pipe does once the pipe is full and the program must wait.
  enum class reader_action { reads_everything, goes_away };

  // Runs the program with its standard output on a pipe that is non-blocking, as a terminal or
  // a pipe that another program set so can be, and small; the reader reads nothing until the
  // pipe is full (or the program has ended), so that the program's next write finds it full.
  run_result run_into_nonblocking_pipe(reader_action reader) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    const int capacity = fcntl(ends[1], F_SETPIPE_SZ, 4096);
    if (capacity <= 0 || fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(folder_.c_str()) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) _exit(198);
      alarm(30);
      execl(SWITCHDUMP_PROGRAM, "switchdump", static_cast<char*>(nullptr));
      _exit(197);
    }
    close(ends[1]);
    int status = 0;
    bool ended = false;
    for (int waiting = 0; waiting < 30000; ++waiting) {
      int queued = 0;
      if (ioctl(ends[0], FIONREAD, &queued) == 0 && queued >= capacity) break;
      if (waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run_result result;
    if (reader == reader_action::reads_everything) {
      char chunk[4096];
      for (ssize_t count; (count = read(ends[0], chunk, sizeof chunk)) > 0;) result.printed.append(chunk, count);
    }
    close(ends[0]);
    if (!ended) waitpid(child, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  fs::path folder_;
};

TEST_F(SwitchdumpProgram, ListCases) {
  for (const switch_list_cases::list_case& c : switch_list_cases::cases) {
    write_input(c.input);
    const run_result result = run();
    EXPECT_EQ(result.printed, c.expected) << c.name;
    EXPECT_EQ(result.exit_code, 0) << c.name;
  }
}

TEST_F(SwitchdumpProgram, LargeInputStreams) {
  const switch_list_cases::list_case large = switch_list_cases::large_input();
  write_input(large.input);
  const run_result result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.printed == large.expected)
      << "output differs; " << result.printed.size() << " bytes instead of " << large.expected.size();
}

// A write that would block waits until the output can take it; nothing is lost or cut short.
TEST_F(SwitchdumpProgram, AFullNonBlockingOutputIsWaitedFor) {
  const switch_list_cases::list_case large = switch_list_cases::large_input();
  write_input(large.input);
  const run_result result = run_into_nonblocking_pipe(reader_action::reads_everything);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.printed == large.expected)
      << "output differs; " << result.printed.size() << " bytes instead of " << large.expected.size();
}

// A reader that goes away while the program waits for room ends the wait: the closed pipe's
// error, as when the reader was gone from the start.
TEST_F(SwitchdumpProgram, AReaderLeavingAFullNonBlockingOutputEndsTheWait) {
  write_input(switch_list_cases::large_input().input);
  EXPECT_EQ(run_into_nonblocking_pipe(reader_action::goes_away).exit_code, 32);
}

TEST_F(SwitchdumpProgram, MissingFile) {
  const run_result result = run();
  EXPECT_EQ(result.printed, "Runtime error   2 at 00001010\r\n");
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(SwitchdumpProgram, DirectoryInPlaceOfTheFile) {
  fs::create_directory(folder_ / "switches.txt");
  const run_result result = run();
  EXPECT_EQ(result.printed, "Runtime error  21 at 00001010\r\n");
  EXPECT_EQ(result.exit_code, 21);
}

TEST_F(SwitchdumpProgram, NamedPipeIsReadOnceItsWriterComes) {
  const fs::path fifo = folder_ / "switches.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each end's open waits for the other's: the program's open must wait, not give up.
  const pid_t writer = fork();
  if (writer == 0) {
    std::ofstream(fifo, std::ios::binary) << "header\n12:34\n";
    _exit(0);
  }
  const run_result result = run();
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(result.printed, "  12  34\r\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(SwitchdumpProgram, UnreadableFile) {
  write_input("h\n12:34\n");
  fs::permissions(folder_ / "switches.txt", fs::perms::none);
  const run_result result = run(output_kind::captured, run_permissions::without_override);
  if (result.exit_code == cannot_drop_override) GTEST_SKIP() << "running as root and cannot give up the override";
  EXPECT_EQ(result.printed, "Runtime error  13 at 00001010\r\n");
  EXPECT_EQ(result.exit_code, 13);
}

struct output_failure_case {
  const char* name;
  output_kind output;
  int exit_code;
};

TEST_F(SwitchdumpProgram, OutputFailuresGiveTheErrorCode) {
  // The error line itself cannot be written to such an output; the exit code still tells.
  const std::vector<output_failure_case> failures = {
      {"disk full", output_kind::dev_full, 28},
      {"file size limit", output_kind::size_limited, 27},
      {"closed pipe", output_kind::closed_pipe, 32},
      {"standard output closed", output_kind::closed, 105},
      {"standard output read-only", output_kind::read_only, 105},
  };
  write_input("h\n12:34\n56:78\n");  // 20 bytes of output
  for (const output_failure_case& failure : failures) {
    EXPECT_EQ(run(failure.output).exit_code, failure.exit_code) << failure.name;
  }
}

TEST_F(SwitchdumpProgram, NothingToWriteDoesNotFailOnAFullDisk) {
  write_input("12:34\nno colon\n");
  EXPECT_EQ(run(output_kind::dev_full).exit_code, 0);
}

}  // namespace
