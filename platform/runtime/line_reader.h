#pragma once
// The text-file reader: it streams a byte source through one fixed buffer and hands each line
// to the caller in pieces, so a line of any length costs no more memory than a short one.
// A line ends at LF or CR LF, every other CR is dropped, and a Ctrl-Z where a line begins ends
// the input (inside a line it is an ordinary character).

#include <cstddef>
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

// The first `character` in [from, to), or nullptr when there is none.
inline const char* find_in(const char* from, const char* to, char character) {
  return static_cast<const char*>(std::memchr(from, character, static_cast<std::size_t>(to - from)));
}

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

  // Sets carriage_return_ for the bytes from next_ on.
  void find_carriage_return() {
    const char* found = find_in(next_, end_, '\r');
    carriage_return_ = found != nullptr ? found : end_;
  }

  byte_source& source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_;
  const char* next_ = nullptr;  // the first unread byte in the buffer
  const char* end_ = nullptr;   // one past the last loaded byte
  // The first CR from next_ on, or end_. CRs are rare, so the reader searches for the next one
  // only once it has passed the last: a buffer without any costs one search.
  const char* carriage_return_ = nullptr;
  bool ended_ = false;  // the data has ended or a line began with Ctrl-Z
};

inline bool line_reader::at_end(CodeAddress at) {
  if (ended_) return true;
  if (next_ == end_) return at_end_of_buffer(at);
  // Only ever called where a line begins: between the lines that read_line takes whole.
  if (*next_ == ctrl_z) ended_ = true;
  return ended_;
}

template <typename Sink>
void line_reader::read_line(Sink&& sink, CodeAddress at) {
  if (at_end(at)) return;
  for (;;) {
    // A line that has no line end ends with the data.
    if (next_ == end_ && !refill(at)) return;
    // The line's bytes in this buffer end at its LF, or with the buffer. Each CR among them
    // is dropped, and the bytes on either side go to the sink apart.
    const char* line_feed = find_in(next_, end_, '\n');
    const char* stop = line_feed != nullptr ? line_feed : end_;
    while (carriage_return_ < stop) {
      if (carriage_return_ > next_) sink(next_, static_cast<std::size_t>(carriage_return_ - next_));
      next_ = carriage_return_ + 1;
      find_carriage_return();
    }
    if (stop > next_) sink(next_, static_cast<std::size_t>(stop - next_));
    if (line_feed != nullptr) {
      next_ = line_feed + 1;
      return;
    }
    next_ = end_;
  }
}

}  // namespace platform::runtime
