// Pages given their memory ahead of the writes on POSIX: the bytes stay as they were wherever the
// range begins and ends, and where the kernel can do it, writing the range afterwards takes no
// page faults.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/os/pages.h"

namespace {

long page_size() { return ::sysconf(_SC_PAGESIZE); }

long minor_faults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST(PosixPages, BytesAroundAndInsideTheRangeStayAsTheyWere) {
  const auto page = static_cast<std::size_t>(page_size());
  std::vector<std::uint8_t> buffer(8 * page);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i * 13 + i / 251);
  const std::vector<std::uint8_t> before = buffer;
  // Ranges that begin and end inside a page, lie inside one page, are empty, or are the whole.
  struct range_case {
    std::size_t offset, bytes;
  };
  const range_case ranges[] = {{1, 3 * page}, {page / 2, 10}, {page, page}, {5, 0}, {0, buffer.size()}};
  for (const range_case& range : ranges) {
    platform::os::prepare_for_writing(buffer.data() + range.offset, range.bytes);
    EXPECT_EQ(buffer, before) << "offset " << range.offset << ", " << range.bytes << " bytes";
  }
}

TEST(PosixPages, WritingPreparedPagesTakesNoFaults) {
  const auto page = static_cast<std::size_t>(page_size());
  constexpr std::size_t pages = 256;
  void* mapped = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* bytes = static_cast<std::uint8_t*>(mapped);
#if defined(MADV_POPULATE_WRITE)
  const bool kernel_can = ::madvise(mapped, page, MADV_POPULATE_WRITE) == 0;
#else
  const bool kernel_can = false;
#endif
  platform::os::prepare_for_writing(bytes, pages * page);
  const long faults = minor_faults();
  for (std::size_t i = 0; i < pages * page; i += page) bytes[i] = 1;
  const long taken = minor_faults() - faults;
  ::munmap(mapped, pages * page);
  if (!kernel_can) GTEST_SKIP() << "this kernel gives pages their memory only as they are written";
  // Far fewer than one a page: a few for the counting itself and, under AddressSanitizer, one
  // for the shadow of every eight pages.
  EXPECT_LT(taken, static_cast<long>(pages / 4));
}

}  // namespace
