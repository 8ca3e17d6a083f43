/*
 * Keeps one bit per item in a single byte, so building, testing and comparing a set are plain
 * integer operations that also work at compile time.
 */
#pragma once
// The keyboard and mouse state that comes with a mouse event, as a small set.

#include <cstdint>
#include <initializer_list>

namespace platform {

enum class TShiftStateItem : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using enum TShiftStateItem;

class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (TShiftStateItem item : items) include(item);
  }

  constexpr bool contains(TShiftStateItem item) const { return (bits_ & bit(item)) != 0; }
  constexpr void include(TShiftStateItem item) { bits_ |= bit(item); }

  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  // The enumerator's value is the bit's position: ssShift gives 1 and ssLeft gives 8, so both
  // together are stored as 9. The byte has room for eight items.
  static constexpr std::uint8_t bit(TShiftStateItem item) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(item));
  }
  std::uint8_t bits_ = 0;
};

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

}  // namespace platform
