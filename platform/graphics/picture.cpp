#include "platform/graphics/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/graphics_errors.h"

namespace platform {

namespace {

// No picture that the decoder accepts needs more of its file than this: the largest has well
// under 400 MiB of pixel data. A longer file is read only this far.
constexpr std::uint64_t max_read_bytes = std::uint64_t{1} << 30;

// Closes the file when it goes out of scope.
struct file_handle {
  int descriptor;
  ~file_handle() { ::close(descriptor); }
};

// The whole file (up to max_read_bytes), read once with the file open read-only, and closed
// before the bytes are returned.
struct file_bytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
};

file_bytes read_file(const std::string& file_name) {
  // Non-blocking, so that a named pipe without a writer cannot make the open wait forever.
  const int descriptor = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) throw EFOpenError(file_name);
  const file_handle file{descriptor};

  // Only a regular file holds a picture; a folder or a device cannot be opened as one.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) throw EFOpenError(file_name);

  const auto capacity = static_cast<std::size_t>(std::min<std::uint64_t>(status.st_size, max_read_bytes));
  file_bytes bytes{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[capacity == 0 ? 1 : capacity]), 0};
  // The file may have shrunk since fstat; what is there is what counts.
  while (bytes.size < capacity) {
    const ssize_t count = ::read(descriptor, bytes.data.get() + bytes.size, capacity - bytes.size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw EReadError();
    if (count == 0) break;
    bytes.size += static_cast<std::size_t>(count);
  }
  return bytes;
}

}  // namespace

void TPicture::LoadFromFile(const std::string& file_name) {
  try {
    const file_bytes bytes = read_file(file_name);
    bmp::decode(std::span<const std::uint8_t>(bytes.data.get(), bytes.size), bitmap_);
  } catch (...) {
    bitmap_.Clear();
    throw;
  }
}

}  // namespace platform
