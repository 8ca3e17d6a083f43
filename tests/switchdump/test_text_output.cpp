// The run time's text output, its error line and the console program's frame: padding, the
// buffer written out in order, a failing write reported at the address of the write that
// needed the room, and what was written coming before the error report.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/runtime/run_error.h"
#include "platform/runtime/text_file.h"

namespace {

using platform::runtime::byte_target;
using platform::runtime::EInOutError;
using platform::runtime::string_target;
using platform::runtime::text_output;

TEST(ErrorLine, Format) {
  EXPECT_EQ(platform::runtime::format_error_line(2, 0x1010), "Runtime error   2 at 00001010\r\n");
  EXPECT_EQ(platform::runtime::format_error_line(28, 0xabcdef01), "Runtime error  28 at ABCDEF01\r\n");
  EXPECT_EQ(platform::runtime::format_error_line(105, 0), "Runtime error 105 at 00000000\r\n");
}

TEST(ErrorLine, CodeIsTheErrorNumberModulo256) {
  const EInOutError error(256 + 13, 0x42);
  EXPECT_EQ(error.code(), 13);
  EXPECT_EQ(error.address(), 0x42u);
  EXPECT_STREQ(error.what(), "Runtime error  13 at 00000042\r\n");
}

TEST(ErrorLine, AMultipleOf256IsReportedAs255) {
  // Windows error numbers reach past 255; a low byte of 0 would report the failure as success.
  EXPECT_EQ(EInOutError(512, 0x42).code(), 255);
  EXPECT_STREQ(EInOutError(1280, 0x42).what(), "Runtime error 255 at 00000042\r\n");
  EXPECT_EQ(EInOutError(255, 0x42).code(), 255);
  EXPECT_EQ(EInOutError(257, 0x42).code(), 1);
}

struct padded_case {
  std::string text;
  std::size_t width;
  std::string expected;
};

TEST(TextOutput, WritePaddedRightAlignsAndNeverCuts) {
  const std::vector<padded_case> cases = {
      {"12", 4, "  12"},
      {"", 4, "    "},
      {"5:", 4, "  5:"},
      {"ABCDEF", 4, "ABCDEF"},
      {"x", 0, "x"},
      {"abcd", 4, "abcd"},
      {"z", 40, std::string(39, ' ') + "z"},
      {std::string(70, 'q'), 3, std::string(70, 'q')},
      {"abcdefgh", 16, std::string(8, ' ') + "abcdefgh"},
      {"0123456789abcdef", 16, "0123456789abcdef"},
      {"ab", 15, std::string(13, ' ') + "ab"},
      {"abc", 16, std::string(13, ' ') + "abc"},
  };
  for (const std::size_t buffer : {std::size_t{1}, std::size_t{5}, std::size_t{20}, text_output::default_buffer_size}) {
    string_target target;
    text_output output(target, buffer);
    std::string expected;
    for (const padded_case& c : cases) {
      output.write_padded(c.text, c.width, 1);
      output.write_line_end(2);
      expected += c.expected + "\r\n";
    }
    output.flush(3);
    EXPECT_EQ(target.text, expected) << "buffer " << buffer;
  }
}

struct room_case {
  std::size_t buffer;
  std::size_t used;  // bytes written before the record
  bool fits;
};

TEST(TextOutput, WriteIfRoomWritesAllOrNothing) {
  const char record[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // A record that ends at the buffer's end goes in; one that would straddle it leaves the
  // buffer as it was, and what comes after it follows what came before.
  const std::vector<room_case> cases = {
      {10, 0, true}, {10, 1, false}, {16, 6, true}, {16, 7, false}, {16, 15, false}, {9, 0, false},
  };
  for (const room_case& c : cases) {
    string_target target;
    text_output output(target, c.buffer);
    output.write_padded(std::string(c.used, 'u'), 0, 1);
    EXPECT_EQ(output.write_if_room(record), c.fits) << "buffer " << c.buffer << ", " << c.used << " used";
    output.write_padded("end", 0, 2);
    output.flush(3);
    EXPECT_EQ(target.text, std::string(c.used, 'u') + (c.fits ? "0123456789" : "") + "end")
        << "buffer " << c.buffer << ", " << c.used << " used";
  }
}

// Takes `room` bytes at most a few at a time, then fails every write with ENOSPC.
class full_target : public byte_target {
 public:
  explicit full_target(std::size_t room) : room_(room) {}
  platform::os::io_result write(std::span<const char> bytes) override {
    if (room_ == 0) return {0, ENOSPC};
    const std::size_t count = std::min({bytes.size(), room_, std::size_t{3}});
    text.append(bytes.data(), count);
    room_ -= count;
    return {count, 0};
  }
  std::string text;

 private:
  std::size_t room_;
};

TEST(TextOutput, FailedWriteNamesTheWriteThatNeededRoom) {
  // A buffer of 8 bytes: "  12" fills half, "  34" the rest, and the line end must write it out.
  full_target target(5);
  text_output output(target, 8);
  output.write_padded("12", 4, 0x10);
  output.write_padded("34", 4, 0x20);
  try {
    output.write_line_end(0x30);
    FAIL() << "the full target took everything";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.code(), ENOSPC);
    EXPECT_EQ(error.address(), 0x30u);
  }
  EXPECT_EQ(target.text, "  12 ");
}

TEST(TextOutput, FlushReportsAtItsAddress) {
  full_target target(0);
  text_output output(target);
  output.write_padded("12", 4, 0x10);
  try {
    output.flush(0x99);
    FAIL() << "flush into a full target succeeded";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.code(), ENOSPC);
    EXPECT_EQ(error.address(), 0x99u);
  }
}

// Runs `body` in the run time's frame in a child whose standard output is a pipe; gives back
// what it printed and its exit code.
std::pair<std::string, int> run_framed(void (*body)()) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {"pipe failed", -1};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    _exit(platform::runtime::run_program(body));
  }
  close(pipe_ends[1]);
  std::string printed;
  char chunk[4096];
  for (ssize_t count; (count = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) printed.append(chunk, count);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {printed, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(RunProgram, WritesOutTheBufferAtTheEnd) {
  const auto [printed, code] = run_framed([] {
    platform::runtime::standard_output().write_padded("ok", 4, 1);
    platform::runtime::standard_output().write_line_end(2);
  });
  EXPECT_EQ(printed, "  ok\r\n");
  EXPECT_EQ(code, 0);
}

TEST(RunProgram, WhatWasWrittenComesBeforeTheErrorLine) {
  const auto [printed, code] = run_framed([] {
    platform::runtime::standard_output().write_padded("12", 4, 1);
    platform::runtime::standard_output().write_line_end(2);
    throw EInOutError(EIO, 0x00C0FFEE);
  });
  EXPECT_EQ(printed, "  12\r\nRuntime error   5 at 00C0FFEE\r\n");
  EXPECT_EQ(code, EIO);
}

}  // namespace
