// The calls of pages.h on Windows, which has no call that gives pages their memory ahead
// of their first write: each page is given it then, as always.

#include "platform/os/pages.h"

namespace platform::os {

void prepare_for_writing(void*, std::size_t) noexcept {}

}  // namespace platform::os
