// The glide of scrolled content (see scroll_glide.h).

#include "platform/forms/scroll_glide.h"

namespace platform {

void scroll_glide::jump(std::int32_t target) {
  gliding_ = false;
  position_ = target;
}

void scroll_glide::start(std::int32_t target, clock::time_point now) {
  from_ = position_;
  to_ = target;
  start_ = now;
  gliding_ = true;
}

std::int32_t scroll_glide::advance(clock::time_point now) {
  if (!gliding_) return position_;
  // The end is found on the clock's own ticks, so that no rounding can keep a glide alive.
  const clock::duration elapsed = now - start_;
  if (elapsed >= duration) {
    jump(to_);
    return position_;
  }
  if (elapsed <= clock::duration::zero()) return position_;
  // Ease-out: the remaining distance shrinks with the square of the remaining time.
  const double t = std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(duration);
  const double eased = 1 - (1 - t) * (1 - t);
  // The distance in 64 bits: from a negative position to a far one it exceeds 32. The content
  // stands between both ends, so the sum fits again.
  const auto distance = static_cast<double>(std::int64_t{to_} - from_);
  position_ = static_cast<std::int32_t>(from_ + static_cast<std::int64_t>(distance * eased));
  return position_;
}

}  // namespace platform
