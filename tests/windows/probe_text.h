#pragma once
// The probes' text: their arguments and output are UTF-8, the Windows API's text is UTF-16.

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace probe {

// The UTF-16 form of the UTF-8 `text`.
inline std::wstring wide(const char* text) {
  std::vector<wchar_t> result(std::strlen(text) + 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()));
  return result.data();
}

// The UTF-8 form of the UTF-16 `text`.
inline std::string utf8(const std::wstring& text) {
  std::vector<char> result(text.size() * 3 + 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
  return result.data();
}

}  // namespace probe
