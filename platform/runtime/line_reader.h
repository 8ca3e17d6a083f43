#pragma once
// The text-file reader: it streams a byte source through one fixed buffer and hands each line
// to the caller in pieces, so a line of any length costs no more memory than a short one.
// A line ends at LF or CR LF, every other CR is dropped, and a Ctrl-Z where a line begins ends
// the input (inside a line it is an ordinary character).

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/fast_paths.h"
#include "platform/runtime/run_error.h"

namespace platform::runtime {

// Where the reader's bytes come from: a file, or memory in tests.
class ByteSource {
 public:
  // What one read gave: `count` bytes (0 at the end of the data), or the operating system's
  // error number in `error` (then `count` is 0).
  struct Result {
    std::size_t count = 0;
    int error = 0;
  };

  virtual ~ByteSource() = default;
  // Reads at most `into.size()` bytes, at least one unless the data has ended.
  virtual Result read(std::span<char> into) = 0;
};

// Bytes held in memory, handed out at most `chunk` at a time (so that tests can make the
// source itself deliver short reads); the bytes must outlive the source.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t chunk = static_cast<std::size_t>(-1))
      : rest_(bytes), chunk_(chunk == 0 ? 1 : chunk) {}
  Result read(std::span<char> into) override;

 private:
  std::string_view rest_;
  std::size_t chunk_;
};

// The lines of one source, read front to back. It is always at a line start between calls.
class LineReader {
 public:
  static constexpr std::size_t default_buffer_size = 128 * 1024;
  static constexpr char ctrl_z = '\x1A';

  // Reads `source` through a buffer of `buffer_size` bytes (at least 1).
  explicit LineReader(ByteSource& source, std::size_t buffer_size = default_buffer_size);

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

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_;
  const char* next_ = nullptr;  // the first unread byte in the buffer
  const char* end_ = nullptr;   // one past the last loaded byte
  bool ended_ = false;          // the data has ended or a line began with Ctrl-Z
};

// The first CR or LF in [from, to), or `to` when there is none: the plain twin of the scan below.
inline const char* find_line_break_plain(const char* from, const char* to) {
  while (from < to && *from != '\r' && *from != '\n') ++from;
  return from;
}

// The same. Lines are short as a rule, so where the processor has SSE2 this looks at 32 bytes
// at a time for both characters at once (one branch for most lines) instead of calling memchr
// for each.
inline const char* find_line_break(const char* from, const char* to) {
#if defined(__SSE2__)
  if (fast_paths::enabled()) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const auto breaks = [&](const char* at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    };
    while (to - from >= 32) {
      const unsigned mask = breaks(from) | (breaks(from + 16) << 16);
      if (mask != 0) return from + std::countr_zero(mask);
      from += 32;
    }
    if (to - from >= 16) {
      if (const unsigned mask = breaks(from); mask != 0) return from + std::countr_zero(mask);
      from += 16;
    }
  }
#endif
  return find_line_break_plain(from, to);
}

inline bool LineReader::at_end(CodeAddress at) {
  if (ended_) return true;
  if (next_ == end_) return at_end_of_buffer(at);
  // Only ever called where a line begins: between the lines that read_line takes whole.
  if (*next_ == ctrl_z) ended_ = true;
  return ended_;
}

template <typename Sink>
void LineReader::read_line(Sink&& sink, CodeAddress at) {
  if (at_end(at)) return;
  for (;;) {
    // A line that has no line end ends with the data.
    if (next_ == end_ && !refill(at)) return;
    const char* stop = find_line_break(next_, end_);
    if (stop > next_) sink(next_, static_cast<std::size_t>(stop - next_));
    if (stop == end_) {
      next_ = end_;
      continue;
    }
    // LF ends the line; a CR is dropped, whether an LF follows it or not.
    if (*stop == '\n') {
      next_ = stop + 1;
      return;
    }
    // CR LF in one buffer is the usual line end: take it in one go.
    if (end_ - stop >= 2 && stop[1] == '\n') {
      next_ = stop + 2;
      return;
    }
    next_ = stop + 1;
  }
}

}  // namespace platform::runtime
