// The switch list on memory: every shared case through reader buffers of one byte and up, so
// that the first five characters and the colon are gathered across piece boundaries.

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/line_reader.h"
#include "platform/runtime/text_file.h"
#include "switchdump/MidiDoen.h"
#include "tests/switchdump/switch_list_cases.h"

namespace {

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
  for (const switch_list_cases::Case& c : switch_list_cases::cases) {
    for (std::size_t buffer = 1; buffer <= 8; ++buffer) {
      EXPECT_EQ(list(c.input, buffer), c.expected) << c.name << ", buffer " << buffer;
    }
    EXPECT_EQ(list(c.input, line_reader::default_buffer_size, text_output::default_buffer_size), c.expected) << c.name;
  }
}

}  // namespace
