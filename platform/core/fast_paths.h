#pragma once
// The switch between the tuned paths of the platform (word-wise fills, the vector scan for
// line breaks, processor-specific instructions) and their plain C++ twins, which give the same
// results on any compiler and processor. The programs always run the tuned paths where they
// apply; the tests set the switch to run every twin as well, so that no twin goes untried on a
// build where its tuned path takes over.

namespace platform::fast_paths {

namespace detail {
inline bool tuned_paths_on = true;
}

// Whether the tuned paths run (the default) instead of their plain twins.
inline bool enabled() noexcept { return detail::tuned_paths_on; }

// From now on runs the tuned paths (true) or the plain twins (false), in the whole program.
inline void set_enabled(bool tuned) noexcept { detail::tuned_paths_on = tuned; }

}  // namespace platform::fast_paths
