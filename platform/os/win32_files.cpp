// The operating system's files on Windows: CreateFileW with the name converted from UTF-8
// (utf16.h, which the Win32 backend uses too), ReadFile and WriteFile on the handles,
// GetModuleFileNameW for the program's own path. Failures are GetLastError's numbers,
// untranslated.

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <limits>
#include <string>

#include "platform/os/files.h"
#include "platform/os/utf16.h"

namespace platform::os {

namespace {

HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// One ReadFile or WriteFile moves at most this much, well inside a DWORD.
constexpr std::size_t max_transfer = std::size_t{1} << 30;

std::string narrow(const wchar_t* wide, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// One positioned read: the bytes it gave, 0 at the end of the file, or -1 with the error set.
// A synchronous handle reports the end of the file as the error ERROR_HANDLE_EOF.
long long read_once_at(HANDLE file, std::uint64_t offset, std::uint8_t* into, std::size_t count) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (ReadFile(file, into, static_cast<DWORD>(std::min(count, max_transfer)), &got, &position)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

}  // namespace

std::wstring utf16_from_utf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  // The API counts in int.
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) != length) return {};
  return wide;
}

read_only_file::~read_only_file() {
  if (is_open()) CloseHandle(as_handle(handle_));
}

int read_only_file::open(const char* name, accept what) {
  const std::wstring wide = utf16_from_utf8(name);
  if (wide.empty() && *name != '\0') return static_cast<int>(GetLastError());
  // Others may read the file meanwhile but not write it. A folder cannot be opened this way
  // (that takes FILE_FLAG_BACKUP_SEMANTICS): the system refuses it with its own error.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  const bool regular = GetFileType(file) == FILE_TYPE_DISK;
  if (what == accept::regular_files && !regular) {
    CloseHandle(file);
    return ERROR_INVALID_FUNCTION;  // what Windows answers a file operation on a device with
  }
  LARGE_INTEGER size{};
  if (regular && !GetFileSizeEx(file, &size)) {
    const int error = static_cast<int>(GetLastError());
    CloseHandle(file);
    return error;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = regular ? static_cast<std::uint64_t>(size.QuadPart) : 0;
  return 0;
}

io_result read_only_file::read(std::span<char> into) {
  DWORD got = 0;
  if (ReadFile(as_handle(handle_), into.data(), static_cast<DWORD>(std::min(into.size(), max_transfer)), &got, nullptr))
    return {got, 0};
  // A pipe whose writer has gone has simply ended.
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
  return {0, static_cast<int>(error)};
}

io_result read_only_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const long long got = read_once_at(as_handle(handle_), offset + done, into.data() + done, into.size() - done);
    if (got < 0) return {done, static_cast<int>(GetLastError())};
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return {done, 0};
}

int read_only_file::close() {
  const HANDLE file = as_handle(handle_);
  handle_ = closed;
  return CloseHandle(file) ? 0 : static_cast<int>(GetLastError());
}

int prepare_standard_output() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE || output == nullptr) return error_not_open_for_output;
  // A write of nothing is refused by a handle that is not open for writing, and moves nothing
  // on one that is. Other refusals (a pipe without a reader) are left to the first real write.
  DWORD written = 0;
  if (!WriteFile(output, "", 0, &written, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE) return error_not_open_for_output;
  }
  return 0;
}

io_result write_standard_output(std::span<const char> bytes) {
  DWORD written = 0;
  if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(),
                 static_cast<DWORD>(std::min(bytes.size(), max_transfer)), &written, nullptr))
    return {0, static_cast<int>(GetLastError())};
  // A write that takes nothing would never finish.
  if (written == 0 && !bytes.empty()) return {0, ERROR_WRITE_FAULT};
  return {written, 0};
}

std::string program_file_path() {
  for (DWORD capacity = MAX_PATH; capacity <= 32768 * 2; capacity *= 2) {
    std::wstring path(capacity, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), capacity);
    if (length == 0) break;
    if (length < capacity) return narrow(path.data(), static_cast<int>(length));
  }
  // The name it was started by: the first word of its command line, quoted or not.
  const wchar_t* command_line = GetCommandLineW();
  if (command_line == nullptr) return {};
  const wchar_t* start = command_line;
  const wchar_t* end;
  if (*start == L'"') {
    ++start;
    end = wcschr(start, L'"');
  } else {
    end = wcspbrk(start, L" \t");
  }
  const int length = end ? static_cast<int>(end - start) : static_cast<int>(wcslen(start));
  return length > 0 ? narrow(start, length) : std::string();
}

}  // namespace platform::os
