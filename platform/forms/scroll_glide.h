#pragma once
// The glide of a form's scrolled content along one axis: after a click on a scroll bar's arrow
// or in its trough the content does not jump to the bar's new position but moves there in
// 130 ms, fast at first and slowing down at the end. Plain arithmetic on the times it is
// handed, so that no backend has a curve of its own and the tests need no clock.

#include <chrono>
#include <cstdint>

namespace platform {

class scroll_glide {
 public:
  using clock = std::chrono::steady_clock;
  // At the usual 60 frames a second that is about eight steps. A held arrow or trough moves
  // the bar every 50 ms or so, and each move starts the glide afresh from where the content
  // stands, so that it follows smoothly and comes to rest on the bar's last position.
  static constexpr clock::duration duration = std::chrono::milliseconds(130);
  // How often both backends ask for a frame while the content glides: about once a frame of a
  // screen that shows 60 a second, and just under the 15.6 ms tick of the Windows timer, which
  // would otherwise fire only on every second tick.
  static constexpr std::chrono::milliseconds frame_interval{15};

  // Where the content stands: the last position handed out.
  std::int32_t position() const noexcept { return position_; }
  bool gliding() const noexcept { return gliding_; }

  // Puts the content at `target` at once, ending a glide under way.
  void jump(std::int32_t target);
  // Starts a glide at `now` from where the content stands to `target`.
  void start(std::int32_t target, clock::time_point now);
  // Where the content stands at `now`; once the glide's time is up, at its target, and the
  // glide has ended.
  std::int32_t advance(clock::time_point now);

 private:
  std::int32_t position_ = 0;
  std::int32_t from_ = 0;
  std::int32_t to_ = 0;
  clock::time_point start_;
  bool gliding_ = false;
};

}  // namespace platform
