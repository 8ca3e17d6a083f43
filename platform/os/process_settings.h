#pragma once
// Settings of the running process as a whole, made once at start before any thread or window
// exists. On Windows there is nothing to set: each function does nothing there.

#include <cstdint>

namespace platform::os {

// A reader of standard output or standard error that has gone away makes a write to it fail
// (the text is lost) instead of ending the program with SIGPIPE. The signal is caught by a
// handler that does nothing rather than ignored: a caught signal is back at its default in a
// program started from this one, while an ignored one would stay ignored there.
void keep_running_without_readers();

// The limit on open files: raises the soft limit to `wanted` where it is lower, never above
// the hard limit, and never lowers it. Returns the soft limit now in place (UINT64_MAX for no
// limit at all).
std::uint64_t raise_open_file_limit(std::uint64_t wanted);

}  // namespace platform::os
