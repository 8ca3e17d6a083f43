// The switch list. Lines are never held whole: the reader passes each line in pieces, and the
// list keeps only its first five characters and whether a colon has been seen.

#include "switchdump/MidiDoen.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace MidiDoen {

namespace {

using namespace platform::runtime;

// What the list needs of one line, gathered from the pieces the reader passes.
struct line_head {
  static constexpr std::size_t kept = 5;  // the characters the list prints from
  // Room for eight: a piece of eight or more characters is copied in one 8-byte store, from
  // which the fields are read back at once (five bytes would be stored as two, and a field
  // read across both waits for them to reach memory).
  char text[8];
  std::size_t length = 0;
  bool has_colon = false;

  // Takes one piece of the line: as many of the first five characters as it holds, and
  // whether it has a colon. Most lines have their colon in the first eight bytes, where a
  // plain word test finds it sooner than a library call could start.
  void operator()(const char* data, std::size_t count) {
    // The first piece (pieces are never empty), of eight characters or more as nearly always.
    if (length == 0 && count >= sizeof text) [[likely]] {
      std::uint64_t word;
      std::memcpy(&word, data, sizeof word);
      std::memcpy(text, &word, sizeof text);
      length = kept;
      has_colon = word_contains(word, ':') || contains(data + 8, count - 8, ':');
      return;
    }
    for (std::size_t i = 0; i < count && length < kept; ++i) text[length++] = data[i];
    if (!has_colon) has_colon = platform::runtime::contains(data, count, ':');
  }

  // Characters first to last (1-based) that the line has, possibly none.
  std::string_view characters(std::size_t first, std::size_t last) const {
    if (length < first) return {};
    return std::string_view(text + first - 1, (length < last ? length : last) - first + 1);
  }
};

}  // namespace

void list_lines(line_reader& input, text_output& output) {
  // The header line, recognised by its place alone.
  if (input.at_end(address_end_test)) return;
  input.read_line([](const char*, std::size_t) {}, address_read_line);
  for (;;) {
    // Made before the end test: its stores would otherwise make read_line read again what
    // the test has just read.
    line_head head;
    if (input.at_end(address_end_test)) break;
    input.read_line(head, address_read_line);
    if (!head.has_colon) continue;
    // A line of five characters or more, nearly every line, gives two fields of two: its
    // output line is ten bytes, written in one copy when the buffer has room for them.
    if (head.length == line_head::kept) {
      const char record[] = {' ', ' ', head.text[0], head.text[1], ' ', ' ', head.text[3], head.text[4], '\r', '\n'};
      if (output.write_if_room(record)) continue;
    }
    output.write_padded(head.characters(1, 2), 4, address_write_first);
    output.write_padded(head.characters(4, 5), 4, address_write_second);
    output.write_line_end(address_write_line_end);
  }
}

void list_switches() {
  input_file file;
  file.open("switches.txt", address_open);
  line_reader input(file);
  list_lines(input, standard_output());
  file.close(address_close);
}

}  // namespace MidiDoen
