#pragma once
// The settings of the whole process that the window program makes once, as it starts and
// before any thread starts. They are the system's, so they live here beside its files; a
// backend only calls them. One source file serves every system: a setting that a system does
// not have is left out there.

namespace platform::os {

// Makes every process setting: with glibc, one malloc arena serves every thread. Call it
// before the process starts its first thread.
void apply_process_settings();

}  // namespace platform::os
