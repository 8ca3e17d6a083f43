#pragma once
// Inputs of the switch list with the exact output each must give, shared by the test that runs
// the list in memory through tiny buffers and the test that runs the built program.

#include <string>
#include <vector>

namespace switch_list_cases {

using namespace std::string_literals;

struct list_case {
  const char* name;
  std::string input;     // the contents of "switches.txt"
  std::string expected;  // standard output, byte for byte; the exit code is 0
};

inline const std::vector<list_case> cases = {
    {"header and two lines", "Nr:Naam\n12:34\n56:78\n", "  12  34\r\n  56  78\r\n"},
    {"CR LF line ends", "Nr:Naam\r\n12:34\r\n56:78\r\n", "  12  34\r\n  56  78\r\n"},
    {"short fields", "h\n5:9\nAB:\nABCDEFG:\n:\n", "  5:    \r\n  AB    \r\n  AB  DE\r\n   :    \r\n"},
    {"colon anywhere in the line", "h\n1234567:\nabcde" + std::string(300, 'x') + ":\n", "  12  45\r\n  ab  de\r\n"},
    {"header without colon gives nothing", "header\n12:34\n", "  12  34\r\n"},
    {"lines without colon count", "h\nno colon\n\n12:34\nplain\n56:78\n", "  12  34\r\n  56  78\r\n"},
    {"empty file", "", ""},
    {"header only", "12:34\n", ""},
    {"header only without line end", "12:34", ""},
    {"last line without line end", "h\n12:34", "  12  34\r\n"},
    {"lone CR dropped", "h\n1\r2:3\r4\n56:78\r", "  12  34\r\n  56  78\r\n"},
    {"lone CR does not end a line", "header\r12:34\r56:78\n", ""},
    {"CRs before the LF", "h\r\r\n12:34\r\r\n", "  12  34\r\n"},
    {"Ctrl-Z at a line start ends the input",
     "h\n12:34\n\x1a"
     "56:78\n90:12\n",
     "  12  34\r\n"},
    {"Ctrl-Z on the first line", "\x1ah\n12:34\n", ""},
    {"Ctrl-Z inside a line", "h\n1\x1a:3\x1a\n\x1a", "  1\x1a  3\x1a\r\n"},
    {"Ctrl-Z after a dropped CR",
     "h\n\r\x1a"
     "2:34\n",
     "  \x1a"
     "2  34\r\n"},
    {"bytes above 127 and NUL", "h\n\xe9\0:\xff\x80tail\n\0\0\0\0\0\n"s, "  \xe9\0  \xff\x80\r\n"s},
};

// A list larger than the program's buffers: more output than the output buffer holds, and one
// line longer than the input buffer.
inline list_case large_input() {
  list_case large{"large input", "Nr:Naam\r\n", ""};
  for (int i = 0; i < 30000; ++i) {
    const std::string first = std::to_string(10 + i % 90);
    const std::string second = std::to_string(10 + i % 77);
    large.input += first + ":" + second + (i % 3 == 0 ? " flute\r\n" : " strings\n");
    large.expected += "  " + first + "  " + second + "\r\n";
    if (i == 100) {
      large.input += "ab" + std::string(300000, 'z') + "\r\r\n" + "ab" + std::string(300000, 'z') + ":\n";
      large.expected += "  ab  zz\r\n";
    }
  }
  return large;
}

}  // namespace switch_list_cases
