// The calls of pages.h on POSIX systems: madvise(MADV_POPULATE_WRITE) on Linux 5.14 and
// later, nothing elsewhere.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/os/pages.h"

namespace platform::os {

void prepare_for_writing(void* begin, std::size_t bytes) noexcept {
#if defined(MADV_POPULATE_WRITE)
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (page_size <= 0) return;
  const auto page = static_cast<std::uintptr_t>(page_size);
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes) / page * page;
  // A kernel without it says EINVAL, one short of memory ENOMEM: the writes fault the pages in
  // as they always have.
  if (end > first) (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace platform::os
