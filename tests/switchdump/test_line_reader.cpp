// The line reader on memory, through every buffer size from one byte up and through sources
// that deliver short reads, so that each line end, CR and Ctrl-Z falls on every boundary.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/line_reader.h"

namespace {

using namespace std::string_literals;
using platform::runtime::byte_source;
using platform::runtime::EInOutError;
using platform::runtime::line_reader;
using platform::runtime::memory_source;

constexpr platform::runtime::CodeAddress end_test_at = 0xE0;
constexpr platform::runtime::CodeAddress read_at = 0xA0;

// Every line the reader gives, each put together from its pieces, until at_end.
std::vector<std::string> read_all(line_reader& reader) {
  std::vector<std::string> lines;
  while (!reader.at_end(end_test_at)) {
    std::string line;
    reader.read_line(
        [&](const char* data, std::size_t length) {
          EXPECT_GT(length, 0u) << "empty piece";
          line.append(data, length);
        },
        read_at);
    lines.push_back(line);
  }
  return lines;
}

struct reader_case {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

// Lines of 0 to 40 characters, ended by LF and CR LF in turn, with a lone CR inside the longer ones.
std::string every_length() {
  std::string input;
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string line(length, static_cast<char>('a' + length % 26));
    if (length > 20) line[length / 2] = '\r';
    input += line + (length % 2 == 0 ? "\n" : "\r\n");
  }
  return input;
}
std::vector<std::string> every_length_lines() {
  std::vector<std::string> lines;
  for (std::size_t length = 0; length <= 40; ++length)
    lines.push_back(std::string(length > 20 ? length - 1 : length, static_cast<char>('a' + length % 26)));
  return lines;
}

const std::vector<reader_case> reader_cases = {
    {"empty", "", {}},
    {"LF", "ab\ncd\n", {"ab", "cd"}},
    {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
    {"no final line end", "ab\ncd", {"ab", "cd"}},
    {"empty lines", "\n\r\n\n", {"", "", ""}},
    {"lone CR is dropped", "a\rb\r\ncd\r", {"ab", "cd"}},
    {"only CRs", "\r\r\r", {""}},
    {"CR CR LF", "a\r\r\nb", {"a", "b"}},
    {"CR a few lines on", "ab\ncd\ne\rf\ng\r\n", {"ab", "cd", "ef", "g"}},
    {"Ctrl-Z first",
     "\x1a"
     "ab\n",
     {}},
    {"Ctrl-Z at a line start",
     "ab\r\n\x1a"
     "cd\nef\n",
     {"ab"}},
    {"Ctrl-Z inside a line", "a\x1a\nb\x1a\x1a\n", {"a\x1a", "b\x1a\x1a"}},
    {"Ctrl-Z after a CR", "\r\x1a\n", {"\x1a"}},
    {"Ctrl-Z after the last line end", "ab\n\x1a", {"ab"}},
    {"NUL and high bytes", "\0\xff\n\x80\r\x7f"s, {"\0\xff"s, "\x80\x7f"}},
    // Control bytes below CR, and LF and CR with the high bit set, are ordinary characters,
    // before and after 32 bytes of text.
    {"bytes close to the line ends",
     std::string(35, 'x') + "\t\x0b\x0c\x01\x8a\x8d\x0e" + std::string(30, 'y') + "\t\r\n\x8a\x8d\n",
     {std::string(35, 'x') + "\t\x0b\x0c\x01\x8a\x8d\x0e" + std::string(30, 'y') + "\t", "\x8a\x8d"}},
    {"long line",
     std::string(1000, 'x') + "\r\n" + std::string(999, 'y'),
     {std::string(1000, 'x'), std::string(999, 'y')}},
    // A line end after every length of line, and a lone CR in the middle of the longer ones.
    {"every length to 40", every_length(), every_length_lines()},
};

// A failing case names itself instead of dumping its bytes.
void PrintTo(const reader_case& c, std::ostream* out) { *out << c.name; }

class LineReaderCases : public testing::TestWithParam<reader_case> {};

TEST_P(LineReaderCases, SameLinesForEveryBufferAndReadSize) {
  const reader_case& c = GetParam();
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, static_cast<std::size_t>(-1)}) {
    for (const std::size_t buffer : {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 33, 50}) {
      memory_source source(c.input, chunk);
      line_reader reader(source, buffer);
      EXPECT_EQ(read_all(reader), c.lines) << "buffer " << buffer << ", reads of " << chunk;
    }
  }
  memory_source source(c.input);
  line_reader reader(source);
  EXPECT_EQ(read_all(reader), c.lines) << "default buffer";
}

INSTANTIATE_TEST_SUITE_P(Inputs, LineReaderCases, testing::ValuesIn(reader_cases),
                         [](const testing::TestParamInfo<reader_case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

TEST(LineReader, StaysAtTheEnd) {
  memory_source source(
      "ab\n\x1a"
      "cd\n");
  line_reader reader(source, 2);
  EXPECT_EQ(read_all(reader), std::vector<std::string>{"ab"});
  EXPECT_TRUE(reader.at_end(end_test_at));
  bool passed = false;
  reader.read_line([&](const char*, std::size_t) { passed = true; }, read_at);
  EXPECT_FALSE(passed);
  EXPECT_TRUE(reader.at_end(end_test_at));
}

// Gives its bytes, then fails every read with EIO.
class failing_source : public byte_source {
 public:
  explicit failing_source(std::string bytes) : bytes_(std::move(bytes)), inner_(bytes_, 4) {}
  platform::os::io_result read(std::span<char> into) override {
    const platform::os::io_result result = inner_.read(into);
    return result.count != 0 ? result : platform::os::io_result{0, EIO};
  }

 private:
  std::string bytes_;
  memory_source inner_;
};

TEST(LineReader, FailedReadThrowsAtTheCallersAddress) {
  // The failure comes inside the second line, and right at the start of the third.
  for (const char* input : {"ab\ncd", "ab\ncd\n"}) {
    failing_source source(input);
    line_reader reader(source, 3);
    std::string line;
    ASSERT_FALSE(reader.at_end(end_test_at));
    reader.read_line([&](const char* data, std::size_t length) { line.append(data, length); }, read_at);
    EXPECT_EQ(line, "ab");
    try {
      while (!reader.at_end(end_test_at)) reader.read_line([](const char*, std::size_t) {}, read_at);
      ADD_FAILURE() << "no error for " << input;
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.code(), EIO);
      EXPECT_EQ(error.address(), std::string(input).back() == '\n' ? end_test_at : read_at) << input;
    }
  }
}

}  // namespace
