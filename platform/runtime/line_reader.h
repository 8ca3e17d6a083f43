#pragma once
// The text-file reader: it streams a byte source through one fixed buffer and hands each line
// to the caller in pieces, so a line of any length costs no more memory than a short one.
// A line ends at LF or CR LF, every other CR is dropped, and a Ctrl-Z where a line begins ends
// the input (inside a line it is an ordinary character).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "platform/os/io_result.h"
#include "platform/runtime/run_error.h"

namespace platform::runtime {

// Where the reader's bytes come from: a file, or memory in tests.
class byte_source {
 public:
  virtual ~byte_source() = default;
  // Reads at most `into.size()` bytes, at least one unless the data has ended (then `count`
  // is 0), or fails with the operating system's error number.
  virtual os::io_result read(std::span<char> into) = 0;
};

// Bytes held in memory, handed out at most `chunk` at a time (so that tests can make the
// source itself deliver short reads); the bytes must outlive the source.
class memory_source : public byte_source {
 public:
  explicit memory_source(std::string_view bytes, std::size_t chunk = static_cast<std::size_t>(-1))
      : rest_(bytes), chunk_(chunk == 0 ? 1 : chunk) {}
  os::io_result read(std::span<char> into) override;

 private:
  std::string_view rest_;
  std::size_t chunk_;
};

// The lines of one source, read front to back. It is always at a line start between calls.
class line_reader {
 public:
  static constexpr std::size_t default_buffer_size = 128 * 1024;
  static constexpr char ctrl_z = '\x1A';

  // Reads `source` through a buffer of `buffer_size` bytes (at least 1).
  explicit line_reader(byte_source& source, std::size_t buffer_size = default_buffer_size);

  // True when no line is left: the data has ended, or the next line begins with Ctrl-Z.
  // A failed read throws EInOutError at `at`.
  bool at_end(CodeAddress at);

  // Reads the next line and passes its characters, without the line end and without CRs, to
  // `sink(const char* data, std::size_t length)` in one or more pieces, none of them empty.
  // At the end it passes nothing. A failed read throws EInOutError at `at`.
  template <typename Sink>
  void read_line(Sink&& sink, CodeAddress at);

 private:
  // Loads the next bytes into the empty buffer; false when the data has ended.
  bool refill(CodeAddress at);
  // at_end when the buffer is empty.
  bool at_end_of_buffer(CodeAddress at);

  byte_source& source_;
  // The loaded bytes, followed by an LF that is not part of the data, in `slack` bytes beyond
  // the buffer's size: the scan for a line break needs no test for the buffer's end, since it
  // always stops there, and may read a block of 32 bytes that starts at it.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_;
  const char* next_ = nullptr;  // the first unread byte in the buffer
  const char* end_ = nullptr;   // one past the last loaded byte, where the stop LF is
  static constexpr std::size_t slack = 32;
  bool ended_ = false;  // the data has ended or a line began with Ctrl-Z; next_ is end_ then
};

// The high bit set in each of the eight bytes at `at` that lies at or below CR. Read as a
// little-endian word, the first marked byte in memory is always such a byte, while a later one
// may be marked wrongly; read big-endian, even the first may be. Callers look at the byte.
inline std::uint64_t bytes_up_to_cr(const char* at) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return (word - ones * ('\r' + 1)) & ~word & (ones * 0x80);
}

// Whether `character` is among the eight bytes of `word`, in one test.
inline bool word_contains(std::uint64_t word, char character) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  word ^= ones * static_cast<unsigned char>(character);  // a zero byte where the character is
  return ((word - ones) & ~word & (ones * 0x80)) != 0;
}

// Whether `character` is among the `count` bytes at `data`: eight bytes at a time, with one
// test for a word that does not hold it.
inline bool contains(const char* data, std::size_t count, char character) {
  for (; count >= 8; data += 8, count -= 8) {
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    if (word_contains(word, character)) return true;
  }
  for (; count > 0; ++data, --count)
    if (*data == character) return true;
  return false;
}

// The offset of the first byte that `marks` (from bytes_up_to_cr, not 0) marks.
inline int first_marked(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marks) / 8;
  return std::countl_zero(marks) / 8;
}

// The first CR or LF from `from` on; there must be one (the reader's stop LF), with 31 bytes
// that may be read after it. Both line breaks lie below every printable character, so 32 bytes
// that all lie above CR (nearly all of a line) are passed with one test, and a line shorter
// than that is found with no loop whose length varies, which would cost a mispredicted branch
// a line. A byte below CR that is neither (a tab) is stepped over.
inline const char* find_line_break(const char* from) {
  for (;;) {
    const std::uint64_t marks[4] = {bytes_up_to_cr(from), bytes_up_to_cr(from + 8), bytes_up_to_cr(from + 16),
                                    bytes_up_to_cr(from + 24)};
    if ((marks[0] | marks[1] | marks[2] | marks[3]) == 0) {
      from += 32;
      continue;
    }
    int word = 0;  // the first of the four that marks a byte
    while (marks[word] == 0) ++word;
    from += 8 * word + first_marked(marks[word]);
    // A marked byte, even one marked wrongly (a 14 that a borrow reached), lies below 15, so one
    // shift of a mask of the bits of LF and CR tells whether it is a line end.
    constexpr unsigned line_ends = (1u << '\n') | (1u << '\r');
    if (((line_ends >> static_cast<unsigned char>(*from)) & 1u) != 0) return from;
    ++from;
  }
}

inline bool line_reader::at_end(CodeAddress at) {
  // Once ended the buffer counts as empty, so ended_ is looked at only where the buffer is.
  if (next_ == end_) return at_end_of_buffer(at);
  // Only ever called where a line begins: between the lines that read_line takes whole.
  if (*next_ != ctrl_z) return false;
  ended_ = true;
  next_ = end_;
  return true;
}

template <typename Sink>
void line_reader::read_line(Sink&& sink, CodeAddress at) {
  if (at_end(at)) return;
  // The buffer holds unread bytes at the top of each round.
  for (;;) {
    // One pass over the line: the bytes up to its first CR or LF (or the buffer's end) go to
    // the sink in one piece.
    const char* stop = find_line_break(next_);
    if (stop > next_) sink(next_, static_cast<std::size_t>(stop - next_));
    if (stop == end_) {
      next_ = end_;
      // A line that has no line end ends with the data.
      if (!refill(at)) return;
      continue;
    }
    // LF ends the line; a CR is dropped, whether an LF follows it or not.
    if (*stop == '\n') {
      next_ = stop + 1;
      return;
    }
    // CR LF in one buffer, the usual line end on Windows: taken in one go. (The stop LF is
    // not data: end_ is checked first.)
    if (stop + 1 < end_ && stop[1] == '\n') {
      next_ = stop + 2;
      return;
    }
    next_ = stop + 1;
    if (next_ == end_ && !refill(at)) return;
  }
}

}  // namespace platform::runtime
