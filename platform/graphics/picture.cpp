// The picture loader: it opens the file read-only, lets the bitmap decoder take from it just
// what the picture needs, and closes it before anything else happens to the picture.

#include "platform/graphics/picture.h"

#include <cstdint>
#include <new>
#include <span>

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/os/files.h"

namespace platform {

namespace {

// An open file as the decoder's source: it reads only what the decoder asks for, at the
// offsets it gives. A read that fails raises EReadError.
class file_source final : public bmp::byte_source {
 public:
  explicit file_source(os::read_only_file& file) : file_(file) {}

  std::uint64_t size() const override { return file_.size(); }
  std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> into) override {
    return checked(file_.read_at(offset, into));
  }

 private:
  static std::size_t checked(os::io_result result) {
    if (result.error != 0) throw EReadError();
    return result.count;
  }

  os::read_only_file& file_;
};

}  // namespace

void TPicture::LoadFromFile(const std::string& file_name) {
  try {
    // Only a regular file holds a picture: a folder, a device or a named pipe cannot be opened
    // as one (and the open never waits for a pipe's writer).
    os::read_only_file file;
    if (file.open(file_name.c_str(), os::read_only_file::accept::regular_files) != 0) throw EFOpenError(file_name);
    file_source source(file);
    bmp::decode(source, bitmap_);
  } catch (const std::bad_alloc&) {
    bitmap_.Clear();
    throw EOutOfMemory();
  } catch (...) {
    bitmap_.Clear();
    throw;
  }
}

}  // namespace platform
