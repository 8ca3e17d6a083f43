#pragma once
// The switch list: reads the text file "switches.txt" in the current directory and writes, for
// every line after the first that holds a colon, its characters 1-2 and 4-5 right-aligned in
// two columns of four, each output line ended by CR LF. Every file operation is checked; a
// failure ends the program with the run time's error report (platform/runtime).

#include "platform/runtime/line_reader.h"
#include "platform/runtime/text_file.h"

namespace MidiDoen {

// The fixed address of each checked operation of the list, as the error report prints it.
inline constexpr platform::runtime::CodeAddress address_open = 0x00001010;
inline constexpr platform::runtime::CodeAddress address_end_test = 0x00001020;
inline constexpr platform::runtime::CodeAddress address_read_line = 0x00001030;
inline constexpr platform::runtime::CodeAddress address_write_first = 0x00001040;
inline constexpr platform::runtime::CodeAddress address_write_second = 0x00001050;
inline constexpr platform::runtime::CodeAddress address_write_line_end = 0x00001060;
inline constexpr platform::runtime::CodeAddress address_close = 0x00001070;

// The whole job: opens "switches.txt", lists it on standard output and closes it.
void list_switches();

// Lists every line of `input` after the first that holds a colon on `output`; the part of
// list_switches between opening and closing, apart so that tests can give it any reader.
void list_lines(platform::runtime::line_reader& input, platform::runtime::text_output& output);

}  // namespace MidiDoen
