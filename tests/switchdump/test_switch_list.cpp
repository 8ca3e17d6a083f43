// The switch list on memory: every shared case through reader buffers of one byte and up, so
// that the first five characters and the colon are gathered across piece boundaries.

#include <gtest/gtest.h>

#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/line_reader.h"
#include "platform/runtime/text_file.h"
#include "switchdump/MidiDoen.h"
#include "tests/switchdump/switch_list_cases.h"

namespace {

using platform::runtime::byte_target;
using platform::runtime::EInOutError;
using platform::runtime::line_reader;
using platform::runtime::memory_source;
using platform::runtime::string_target;
using platform::runtime::text_output;

// The list of `input` read through a buffer of `buffer` bytes, written through one of `output_buffer`.
std::string list(const std::string& input, std::size_t buffer, std::size_t output_buffer = 7) {
  memory_source source(input, 5);
  line_reader reader(source, buffer);
  string_target target;
  text_output output(target, output_buffer);
  MidiDoen::list_lines(reader, output);
  output.flush(0);
  return target.text;
}

TEST(SwitchList, EveryCaseThroughEveryBufferSize) {
  for (const switch_list_cases::list_case& c : switch_list_cases::cases) {
    // An output buffer smaller than one ten-byte output line, one that takes exactly one, and
    // one where they end at every place within it.
    for (const std::size_t output_buffer : {7, 10, 13}) {
      for (std::size_t buffer = 1; buffer <= 8; ++buffer) {
        EXPECT_EQ(list(c.input, buffer, output_buffer), c.expected)
            << c.name << ", buffer " << buffer << ", output buffer " << output_buffer;
      }
    }
    EXPECT_EQ(list(c.input, line_reader::default_buffer_size, text_output::default_buffer_size), c.expected) << c.name;
  }
}

// Takes nothing: every write fails with ENOSPC.
class full_target : public byte_target {
 public:
  platform::os::io_result write(std::span<const char>) override { return {0, ENOSPC}; }
};

struct full_output_case {
  std::size_t output_buffer;
  platform::runtime::CodeAddress failed_at;
};

TEST(SwitchList, FailedWriteNamesThePartOfTheLineThatNeededRoom) {
  // The first output line fills ten bytes of the buffer; the rest has room for none, part or
  // all of the second line's fields.
  const std::vector<full_output_case> cases = {
      {10, MidiDoen::address_write_first},    {12, MidiDoen::address_write_first},
      {14, MidiDoen::address_write_second},   {17, MidiDoen::address_write_second},
      {18, MidiDoen::address_write_line_end}, {19, MidiDoen::address_write_line_end},
  };
  for (const full_output_case& c : cases) {
    memory_source source("h\n12:34\n56:78\n");
    line_reader reader(source);
    full_target target;
    text_output output(target, c.output_buffer);
    try {
      MidiDoen::list_lines(reader, output);
      ADD_FAILURE() << "output buffer " << c.output_buffer << ": no write was needed";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.code(), ENOSPC);
      EXPECT_EQ(error.address(), c.failed_at) << "output buffer " << c.output_buffer;
    }
  }
}

}  // namespace
