// The cost of one press and release on the panel, with its fills into a full-size 24-bit
// picture: at a button of the busiest group (every press moves the light, so all 16 lamps
// are filled), and at a point that lies on no button. Goal: under 2 us for the busiest group.

#include <benchmark/benchmark.h>

#include "panelview/Unit1.h"
#include "platform/graphics/bitmap.h"
#include "tests/black_picture.h"

namespace {

std::pair<std::int32_t, std::int32_t> centre(std::int32_t i) {
  const platform::rect& b = Unit1::controls[i].button;
  return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

void press_and_release_in_group_15(benchmark::State& state) {
  platform::TBitmap picture;
  test_pictures::make_black_picture(picture, 1562, 1037);
  Unit1::start_up(picture.Canvas());
  // Two members of group 15, pressed in turn.
  const std::pair<std::int32_t, std::int32_t> points[] = {centre(82), centre(91)};
  std::size_t turn = 0;
  for (auto _ : state) {
    const auto [x, y] = points[turn ^= 1];
    Unit1::press(x, y, {});
    Unit1::release(x, y, {});
    benchmark::DoNotOptimize(picture.ScanLine(0));
  }
  Unit1::finalize();
}
BENCHMARK(press_and_release_in_group_15);

void press_and_release_on_no_button(benchmark::State& state) {
  platform::TBitmap picture;
  test_pictures::make_black_picture(picture, 1562, 1037);
  Unit1::start_up(picture.Canvas());
  for (auto _ : state) {
    Unit1::press(5, 5, {});
    Unit1::release(5, 5, {});
    benchmark::ClobberMemory();
  }
  Unit1::finalize();
}
BENCHMARK(press_and_release_on_no_button);

}  // namespace

BENCHMARK_MAIN();
