// The reader's buffer handling. Everything that runs once per line is inline in the header;
// here is what runs once per buffer.

#include "platform/runtime/line_reader.h"

#include <algorithm>

namespace platform::runtime {

os::io_result memory_source::read(std::span<char> into) {
  const std::size_t count = std::min({into.size(), rest_.size(), chunk_});
  std::memcpy(into.data(), rest_.data(), count);
  rest_.remove_prefix(count);
  return {count, 0};
}

line_reader::line_reader(byte_source& source, std::size_t buffer_size)
    : source_(source), buffer_size_(std::max<std::size_t>(buffer_size, 1)) {
  // Zeroed, so that the scan's reads past the stop LF see defined bytes.
  buffer_ = std::make_unique<char[]>(buffer_size_ + slack);
  next_ = end_ = buffer_.get();
  buffer_[0] = '\n';
}

bool line_reader::refill(CodeAddress at) {
  if (ended_) return false;
  const os::io_result result = source_.read(std::span<char>(buffer_.get(), buffer_size_));
  if (result.error != 0) throw EInOutError(result.error, at);
  next_ = buffer_.get();
  end_ = next_ + result.count;
  buffer_[result.count] = '\n';
  if (result.count == 0) ended_ = true;
  return result.count != 0;
}

bool line_reader::at_end_of_buffer(CodeAddress at) {
  if (!refill(at)) return true;
  if (*next_ != ctrl_z) return false;
  ended_ = true;
  next_ = end_;
  return true;
}

}  // namespace platform::runtime
