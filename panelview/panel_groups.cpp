#include "panelview/panel_groups.h"

#include <span>

namespace panel_groups {

void build_groups(platform::DynamicArray<Algemeen::integers>& groups, std::int32_t high) {
  // Copies one constant list (given with the index of its last entry) into row `row`. The row
  // is checked before anything changes; every copy checks both the list and the row.
  const auto fill_group = [&groups, high](std::span<const std::int32_t> list, std::int32_t high_index,
                                          std::int32_t row) {
    if (row < 0 || row > high) throw platform::ERangeError();
    Algemeen::integers& members = groups[row];
    members.set_length(high_index + 1);
    for (std::int32_t p = 0; p <= high_index; ++p) members[p] = platform::checked_at(list, p);
  };
  const auto last = [](std::span<const std::int32_t> list) { return static_cast<std::int32_t>(list.size()) - 1; };

  fill_group(members_1, last(members_1), 1);
  fill_group(members_2, last(members_2), 2);
  fill_group(members_3, last(members_3), 3);
  fill_group(members_4, last(members_4), 4);
  fill_group(members_5, last(members_5), 5);
  fill_group(members_6, last(members_6), 6);
  fill_group(members_7, last(members_7), 7);
  fill_group(members_8, last(members_8), 8);
  fill_group(members_9, last(members_9), 9);
  fill_group(members_10, last(members_10), 10);
  fill_group(members_11, last(members_11), 11);
  fill_group(members_12, last(members_12), 12);
  fill_group(members_13, last(members_13), 13);
  fill_group(members_14, last(members_14), 14);
  fill_group(members_15, last(members_15), 15);
  fill_group(members_16, last(members_16), 16);
  fill_group(members_17, last(members_17), 17);
  fill_group(members_18, last(members_18), 18);
  fill_group(counter_pair, last(counter_pair), 19);
  fill_group(members_20, last(members_20), 20);
}

}  // namespace panel_groups
