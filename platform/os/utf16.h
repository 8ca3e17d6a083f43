#pragma once
// Text for the Windows API, which takes UTF-16 where the program keeps UTF-8: one conversion
// for the files seam and the Win32 backend alike. Built only on Windows (win32_files.cpp).

#include <string>
#include <string_view>

namespace platform::os {

// The UTF-16 form of `utf8`; empty for an empty text, and for one that is not UTF-8 (then the
// system's last error says so).
std::wstring utf16_from_utf8(std::string_view utf8);

}  // namespace platform::os
