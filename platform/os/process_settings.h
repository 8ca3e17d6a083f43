#pragma once
// The settings of the whole process that the window program makes once, as it starts and
// before any thread or window exists. They are the system's, so they live here beside its
// files; a backend only calls them. One source file per system (posix_process_settings.cpp,
// win32_process_settings.cpp): a setting that a system does not have does nothing there.

#include <cstdint>

namespace platform::os {

// Makes the settings that need no answer: standard input, output and error are open
// (open_standard_descriptors), with glibc one malloc arena serves every thread, and a reader
// that has gone away costs only its text (keep_running_without_readers). Call it first, before
// the process opens anything or starts its first thread.
void apply_process_settings();

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Otherwise the next file the
// process opens (the display's connection) would take that number, and whatever writes to
// standard error would write into it.
void open_standard_descriptors();

// A reader of standard output or standard error that has gone away makes a write to it fail
// (the text is lost) instead of ending the program with SIGPIPE. The signal is caught by a
// handler that does nothing rather than ignored: a caught signal is back at its default in a
// program started from this one, while an ignored one would stay ignored there.
void keep_running_without_readers();

// How many descriptors the process has open now: they count against the limit on open files.
// 0 where the system has no such limit.
std::uint64_t open_descriptor_count();

// The limit on open files: raises the soft limit to `wanted` where it is lower, never above
// the hard limit, and never lowers it. Returns the soft limit now in place (UINT64_MAX for no
// limit at all). A child that the process forks afterwards (D-Bus's bus launcher) gets the
// soft limit back that the process had before the first raise, or where it holds that many
// descriptors already, one above the lowest free number, so that it can still open one.
std::uint64_t raise_open_file_limit(std::uint64_t wanted);

}  // namespace platform::os
