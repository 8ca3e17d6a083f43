#include "platform/graphics/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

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

// Bytes read with the file open read-only.
struct file_bytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;

  std::span<const std::uint8_t> span() const { return {data.get(), size}; }
};

// Reads from `offset` into `target` until `count` bytes are there or the file ends; returns
// how many were read.
std::size_t read_at(int descriptor, std::uint64_t offset, std::uint8_t* target, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(descriptor, target + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EReadError();
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Up to `limit` bytes from the start of the file.
file_bytes read_start(int descriptor, std::size_t limit) {
  file_bytes bytes{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[limit == 0 ? 1 : limit]), 0};
  bytes.size = read_at(descriptor, 0, bytes.data.get(), limit);
  return bytes;
}

// The whole file (up to `limit` bytes), given its start: only the rest is read.
file_bytes read_rest(int descriptor, const file_bytes& start, std::size_t limit) {
  file_bytes bytes{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[limit]), start.size};
  std::memcpy(bytes.data.get(), start.data.get(), start.size);
  bytes.size += read_at(descriptor, start.size, bytes.data.get() + start.size, limit - start.size);
  return bytes;
}

// The rows that `plan` describes, read straight into a new pixel buffer: bottom-up files
// fill it from its last row up, top-down files from its first row down. The iovec lists are
// limited to IOV_MAX entries per call.
pixel_buffer read_rows(int descriptor, const bmp::row_plan& plan) {
  const auto height = static_cast<std::size_t>(plan.height);
  pixel_buffer pixels(plan.stride * height);
  std::vector<iovec> rows(height);
  for (std::size_t i = 0; i < height; ++i) {
    const std::size_t row = plan.top_down ? i : height - 1 - i;
    rows[i] = {pixels.data() + row * plan.stride, plan.stride};
  }
  rows.back().iov_len = plan.data_bytes - plan.stride * (height - 1);  // the last row's padding may be missing

  std::uint64_t offset = plan.pixel_offset;
  for (std::size_t first = 0; first < height;) {
    const std::size_t count = std::min<std::size_t>(height - first, IOV_MAX);
    std::size_t wanted = 0;
    for (std::size_t i = first; i < first + count; ++i) wanted += rows[i].iov_len;
    const ssize_t got = ::preadv(descriptor, rows.data() + first, static_cast<int>(count), static_cast<off_t>(offset));
    if (got < 0 && errno != EINTR) throw EReadError();
    if (got < 0 || static_cast<std::size_t>(got) != wanted) {
      // A short read (a signal, or a file that has shrunk since its size was taken): these
      // rows once more, one by one. A file that ends before its pixels do is cut short.
      std::uint64_t at = offset;
      for (std::size_t i = first; i < first + count; ++i) {
        const auto target = static_cast<std::uint8_t*>(rows[i].iov_base);
        if (read_at(descriptor, at, target, rows[i].iov_len) != rows[i].iov_len) throw EReadError();
        at += rows[i].iov_len;
      }
    }
    offset += wanted;
    first += count;
  }
  // The padding as zeros, whatever the file holds there.
  for (std::size_t row = 0; row < height; ++row)
    std::memset(pixels.data() + row * plan.stride + plan.pixel_bytes, 0, plan.stride - plan.pixel_bytes);
  return pixels;
}

}  // namespace

void TPicture::LoadFromFile(const std::string& file_name) {
  try {
    std::optional<bmp::row_plan> plan;
    pixel_buffer pixels;
    file_bytes bytes;
    {
      // Non-blocking, so that a named pipe without a writer cannot make the open wait forever.
      const int descriptor = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (descriptor < 0) throw EFOpenError(file_name);
      const file_handle file{descriptor};
      // Only a regular file holds a picture; a folder or a device cannot be opened as one.
      struct stat status {};
      if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) throw EFOpenError(file_name);
      const auto file_size = std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), max_read_bytes);

      // The start of the file first: uncompressed 8 and 24-bit pictures, the common ones,
      // then have their rows read straight into place. All others are read whole.
      bytes = read_start(descriptor, static_cast<std::size_t>(std::min<std::uint64_t>(file_size, bmp::head_bytes)));
      plan = bmp::plan_rows(bytes.span(), file_size);
      if (plan)
        pixels = read_rows(descriptor, *plan);
      else if (bytes.size < file_size)
        bytes = read_rest(descriptor, bytes, static_cast<std::size_t>(file_size));
    }  // the file is closed here, before the decoding
    if (plan)
      bitmap_.Assign(plan->width, plan->height, plan->format, std::move(pixels), std::move(plan->palette));
    else
      bmp::decode(bytes.span(), bitmap_);
  } catch (...) {
    bitmap_.Clear();
    throw;
  }
}

}  // namespace platform
