// The process settings (see process_settings.h).

#include "platform/os/process_settings.h"

#include <cstdlib>  // any C library header: it defines __GLIBC__ where glibc is the one

#if defined(__GLIBC__)
#include <malloc.h>  // mallopt
#endif

namespace platform::os {

namespace {

// With glibc, each thread that allocates gets an arena of its own, and each arena takes 64 MiB
// of address space at once. Under an address-space limit (ulimit -v) the arenas of Qt's
// threads leave almost nothing at some limits, and the next small allocation fails where
// nothing handles it: GLib aborts, Qt's X11 plugin gives up inside QApplication's constructor
// and waits for its own event thread forever. One arena serves every thread instead: besides
// the window's own, Qt's threads allocate little. (Measured on Qt 6.4; this turns on glibc,
// not on the Qt version.)
void use_one_malloc_arena() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace

void apply_process_settings() { use_one_malloc_arena(); }

}  // namespace platform::os
