// The process settings (see process_settings.h) on Windows, which has none of them: no
// descriptors that a handle the program opens could take the place of, no signal for a reader
// that has gone (the write fails), no limit on open files to raise, and a C library whose heap
// needs no setting.

#include "platform/os/process_settings.h"

namespace platform::os {

void apply_process_settings() {}

void open_standard_descriptors() {}

void keep_running_without_readers() {}

std::uint64_t open_descriptor_count() { return 0; }

std::uint64_t raise_open_file_limit(std::uint64_t) { return UINT64_MAX; }

}  // namespace platform::os
