#pragma once
// The storage of a bitmap's pixels: a vector of bytes that is not zeroed when it grows, so that
// a decoder which writes every byte anyway does not pay for clearing megabytes first.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// An allocator that default-initialises its elements (for bytes: leaves them as they are).
template <typename T>
class default_init_allocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = default_init_allocator<U>;
  };

  default_init_allocator() = default;
  template <typename U>
  default_init_allocator(const default_init_allocator<U>&) noexcept {}

  // Construction without arguments leaves the element uninitialised; with arguments as usual.
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

using pixel_buffer = std::vector<std::uint8_t, default_init_allocator<std::uint8_t>>;

}  // namespace platform
