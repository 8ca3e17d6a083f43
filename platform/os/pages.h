#pragma once
// The operating system's memory pages, as the picture code needs them: a buffer about to be
// written whole can have its pages given memory in one call rather than one page fault at a
// time. One source file per system (posix_pages.cpp, win32_pages.cpp).

#include <cstddef>

namespace platform::os {

// Asks the system to give the pages that lie wholly inside [`begin`, `begin` + `bytes`) their
// memory now, ready for writing, where it can do that in one call; otherwise, or when it
// refuses (short of memory), each page is still given its memory at its first write. The
// bytes must belong to one allocation. Their contents are unchanged.
void prepare_for_writing(void* begin, std::size_t bytes) noexcept;

}  // namespace platform::os
