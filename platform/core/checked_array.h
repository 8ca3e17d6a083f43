#pragma once
// Arrays whose every access is range-checked: a dynamic array with an explicit length, and a
// checked lookup into constant tables. An index outside the array raises ERangeError.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/exception.h"

namespace platform {

// A zero-based dynamic array. New elements are value-initialised.
template <typename T>
class DynamicArray {
 public:
  DynamicArray() = default;

  std::int32_t length() const noexcept { return static_cast<std::int32_t>(items_.size()); }
  // Index of the last element; -1 when empty.
  std::int32_t high() const noexcept { return length() - 1; }
  // Grows with value-initialised elements or cuts off the tail; a negative length empties.
  void set_length(std::int32_t length) { items_.resize(length > 0 ? static_cast<std::size_t>(length) : 0); }

  T& operator[](std::int64_t index) { return items_[checked_index(index, items_.size())]; }
  const T& operator[](std::int64_t index) const { return items_[checked_index(index, items_.size())]; }

  auto begin() noexcept { return items_.begin(); }
  auto end() noexcept { return items_.end(); }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

 private:
  std::vector<T> items_;
};

// Checked lookup into a constant list.
template <typename T>
constexpr const T& checked_at(std::span<const T> list, std::int64_t index) {
  return list[checked_index(index, list.size())];
}

template <typename T, std::size_t N>
constexpr const T& checked_at(const std::array<T, N>& table, std::int64_t index) {
  return table[checked_index(index, N)];
}

}  // namespace platform
