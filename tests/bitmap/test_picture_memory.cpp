// The memory that loading a picture takes from a file: tiny pictures in huge sparse files load
// with their right pixel and hardly any memory, because the reader takes only the bytes the
// picture uses; and a picture whose buffer cannot be had gives the platform's "Out of memory"
// and leaves the picture empty. CTest runs each case in a process of its own, so the peak
// memory that one case measures is its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/exception.h"
#include "platform/graphics/picture.h"
#include "tests/bitmap/bmp_builder.h"

#if defined(__SANITIZE_ADDRESS__)
#define PANEL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PANEL_TEST_UNDER_ASAN 1
#endif
#endif

namespace {

using bmp_test::make_bmp;

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
constexpr std::uint64_t gibibyte = std::uint64_t{1} << 30;

// The most memory this process has held so far, in bytes.
std::uint64_t peak_memory() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts kibibytes
}

// A file in the temporary folder made of `head` at its start and `pixels` at `pixel_offset`,
// `size` bytes long in all: everything between and after is a hole that takes no disk space.
// Returns its name, or "" when the file system cannot hold it.
std::string write_sparse_file(const std::string& name, const std::vector<std::uint8_t>& head,
                              const std::vector<std::uint8_t>& pixels, std::uint64_t pixel_offset, std::uint64_t size) {
  const std::string path =
      (std::filesystem::path(testing::TempDir()) / (std::to_string(::getpid()) + "_" + name)).string();
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return "";
  const bool written = ::pwrite(file, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                       ::pwrite(file, pixels.data(), pixels.size(), static_cast<off_t>(pixel_offset)) ==
                           static_cast<ssize_t>(pixels.size()) &&
                       ::ftruncate(file, static_cast<off_t>(size)) == 0;
  ::close(file);
  if (!written) {
    std::filesystem::remove(path);
    return "";
  }
  return path;
}

// The file header's bfOffBits set to `offset`.
std::vector<std::uint8_t> with_pixel_offset(std::vector<std::uint8_t> file, std::uint32_t offset) {
  for (int i = 0; i < 4; ++i) file.at(10 + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(offset >> (8 * i));
  return file;
}

struct sparse_case {
  const char* name;
  std::vector<std::uint8_t> head;    // the headers and the palette
  std::vector<std::uint8_t> pixels;  // the pixel data, written at pixel_offset
  std::uint64_t pixel_offset;
  std::uint64_t size;  // of the whole file
  platform::rgb pixel;
};

void PrintTo(const sparse_case& c, std::ostream* out) { *out << c.name; }

class SparseFile : public testing::TestWithParam<sparse_case> {};

TEST_P(SparseFile, LoadsItsOnePixelInLittleMemory) {
  const sparse_case& c = GetParam();
  const std::string path = write_sparse_file(std::string(c.name) + ".bmp", c.head, c.pixels, c.pixel_offset, c.size);
  if (path.empty()) GTEST_SKIP() << "the temporary folder cannot hold a sparse file of " << c.size << " bytes";

  const std::uint64_t before = peak_memory();
  platform::TPicture picture;
  picture.LoadFromFile(path);
  const std::uint64_t after = peak_memory();
  std::filesystem::remove(path);

  ASSERT_EQ(picture.Width(), 1);
  ASSERT_EQ(picture.Height(), 1);
  EXPECT_EQ(picture.Bitmap().Pixel(0, 0), c.pixel);
  // Reading the file whole would take hundreds of megabytes.
  EXPECT_LT(after - before, 16 * mebibyte) << "peak memory went from " << before << " to " << after << " bytes";
}

std::vector<sparse_case> sparse_cases() {
  // A 1 x 1 16-bit picture (5-5-5: magenta) followed by a tail of 1 GiB.
  const std::vector<std::uint8_t> sixteen_bits = make_bmp({.width = 1, .height = 1, .bits = 16});
  // A 1 x 1 8-bit picture whose one pixel, index 1 (green), lies 900,000,000 bytes into the file.
  constexpr std::uint32_t far = 900'000'000;
  const std::vector<std::uint8_t> eight_bits = with_pixel_offset(
      make_bmp({.width = 1, .height = 1, .bits = 8, .colours_used = 2, .palette = {{255, 0, 0}, {0, 255, 0}}}), far);
  return {
      {"rgb16_1x1_with_a_gibibyte_tail",
       sixteen_bits,
       {0x1F, 0x7C, 0, 0},
       sixteen_bits.size(),
       sixteen_bits.size() + 4 + gibibyte,
       {255, 0, 255}},
      {"pal8_1x1_pixels_at_900000000", eight_bits, {1, 0, 0, 0}, far, far + 4, {0, 255, 0}},
  };
}

INSTANTIATE_TEST_SUITE_P(Table, SparseFile, testing::ValuesIn(sparse_cases()),
                         [](const testing::TestParamInfo<sparse_case>& info) { return std::string(info.param.name); });

#if !defined(PANEL_TEST_UNDER_ASAN)
// The address space this process has mapped, in bytes.
std::uint64_t mapped_memory() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// What the child that loads the picture under a lowered memory limit saw, as its exit code.
enum child_result : int {
  out_of_memory = 0,  // EOutOfMemory with its message, the picture empty, and a small picture loads after it
  loaded = 1,
  other_exception = 2,
  wrong_message = 3,
  picture_not_empty = 4,
  cannot_load_after_it = 5,
  cannot_limit = 6,
};

const char* describe(int result) {
  switch (result) {
    case out_of_memory: return "Out of memory, then the next picture loaded";
    case loaded: return "the picture loaded";
    case other_exception: return "an exception other than EOutOfMemory";
    case wrong_message: return "EOutOfMemory with another message";
    case picture_not_empty: return "the picture was not empty afterwards";
    case cannot_load_after_it: return "the next picture did not load";
    default: return "an unknown exit code";
  }
}
#endif

TEST(OutOfMemory, APictureTooLargeForTheMemoryLeftGivesOutOfMemoryAndLeavesThePictureEmpty) {
#if defined(PANEL_TEST_UNDER_ASAN)
  GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory, so the address space cannot be limited";
#else
  // 9000 x 9000 at 24 bits: 243,000,000 bytes of pixels, within the reader's limits; the file
  // is sparse, so it costs no disk space.
  const std::vector<std::uint8_t> head = make_bmp({.width = 9000, .height = 9000, .bits = 24});
  const std::uint64_t size = head.size() + std::uint64_t{27000} * 9000;
  const std::string path = write_sparse_file("large_rgb24.bmp", head, {0}, head.size(), size);
  if (path.empty()) GTEST_SKIP() << "the temporary folder cannot hold a sparse file";
  const std::string small_path =
      write_sparse_file("small_rgb24.bmp", make_bmp({.width = 1, .height = 1, .pixels = {0, 0, 255, 0}}), {}, 0, 58);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for everything the process has now and 64 MiB more, far less than the picture needs.
    const rlimit limit{mapped_memory() + 64 * mebibyte, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(cannot_limit);
    platform::TPicture picture;
    try {
      picture.LoadFromFile(path);
      ::_exit(loaded);
    } catch (const platform::EOutOfMemory& e) {
      if (e.Message() != "Out of memory") ::_exit(wrong_message);
    } catch (...) {
      ::_exit(other_exception);
    }
    if (!picture.Bitmap().Empty()) ::_exit(picture_not_empty);
    // The program goes on: the next picture loads.
    try {
      picture.LoadFromFile(small_path);
    } catch (...) {
      ::_exit(cannot_load_after_it);
    }
    ::_exit(picture.Width() == 1 ? out_of_memory : cannot_load_after_it);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::filesystem::remove(path);
  std::filesystem::remove(small_path);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended with signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == cannot_limit) GTEST_SKIP() << "the address space cannot be limited here";
  EXPECT_EQ(WEXITSTATUS(status), out_of_memory) << describe(WEXITSTATUS(status));
#endif
}

}  // namespace
