#pragma once
// Types shared by the panel program's modules.

#include <cstdint>

#include "platform/core/checked_array.h"

namespace Algemeen {

// A zero-based dynamic array of signed 32-bit integers with checked indexing.
using integers = platform::DynamicArray<std::int32_t>;

}  // namespace Algemeen
