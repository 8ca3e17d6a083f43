// The switch list tool's main block: runs the list inside the run time's frame, which turns a
// failed file operation into the error report and the exit code.

#include "platform/runtime/text_file.h"
#include "switchdump/MidiDoen.h"

int main() { return platform::runtime::run_program(MidiDoen::list_switches); }
