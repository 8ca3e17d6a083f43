#pragma once
// Which controls work together: the constant member list of each of the panel's groups 1 to
// 20, in panel reading order (a column top to bottom, a row left to right, the upper row
// first), and the routine that copies them into the `groups` array at start-up. Controls
// that no list names stay in group 0.

#include <array>
#include <cstdint>

#include "panelview/Algemeen.h"

namespace panel_groups {

// clang-format off
inline constexpr std::array<std::int32_t, 4>  members_1  = {4, 5, 32, 33};
inline constexpr std::array<std::int32_t, 5>  members_2  = {0, 17, 21, 25, 42};
inline constexpr std::array<std::int32_t, 6>  members_3  = {12, 13, 14, 34, 35, 36};
inline constexpr std::array<std::int32_t, 5>  members_4  = {1, 19, 23, 26, 43};
inline constexpr std::array<std::int32_t, 4>  members_5  = {6, 7, 37, 29};
inline constexpr std::array<std::int32_t, 5>  members_6  = {2, 18, 22, 27, 44};
inline constexpr std::array<std::int32_t, 6>  members_7  = {8, 9, 10, 30, 38, 31};
inline constexpr std::array<std::int32_t, 5>  members_8  = {3, 20, 24, 28, 45};
inline constexpr std::array<std::int32_t, 2>  members_9  = {53, 52};
inline constexpr std::array<std::int32_t, 3>  members_10 = {70, 71, 69};
inline constexpr std::array<std::int32_t, 4>  members_11 = {48, 49, 66, 67};
inline constexpr std::array<std::int32_t, 5>  members_12 = {46, 54, 57, 64, 72};
inline constexpr std::array<std::int32_t, 5>  members_13 = {47, 55, 56, 65, 73};
inline constexpr std::array<std::int32_t, 5>  members_14 = {59, 60, 61, 62, 63};
inline constexpr std::array<std::int32_t, 16> members_15 = {82, 81, 75, 76, 77, 78, 79, 80, 94, 93, 92, 87, 88, 89, 90, 91};
inline constexpr std::array<std::int32_t, 5>  members_16 = {74, 84, 85, 86, 96};
inline constexpr std::array<std::int32_t, 9>  members_17 = {103, 104, 105, 100, 101, 102, 98, 99, 97};
// The order is the row on the panel: neighbours in the list stand next to each other.
inline constexpr std::array<std::int32_t, 7>  members_18 = {117, 118, 115, 116, 113, 114, 110};
// clang-format on

// Group 19, the up/down pair: the first entry (121) counts down, the second (119) up.
inline constexpr std::array<std::int32_t, 2> counter_pair = {121, 119};

inline constexpr std::array<std::int32_t, 1> members_20 = {58};

inline constexpr std::int32_t group_count = 21;

// Fills rows 1 to 20 of `groups` (already sized to `high` + 1 rows) from the member lists, in
// ascending order; row 0 stays as it is. Any row or index outside its array raises ERangeError.
void build_groups(platform::DynamicArray<Algemeen::integers>& groups, std::int32_t high);

}  // namespace panel_groups
