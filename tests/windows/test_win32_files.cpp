// The system's files on Windows (platform/os/win32_files.cpp), under Wine: the system's own
// error numbers for a missing file, a folder and a locked file; names in UTF-8; others may
// read a file while it is open but not write it; positioned reads up to and past the end;
// the program's own path. And the run time's exit code for an error number that is a
// multiple of 256.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/runtime/run_error.h"

namespace {

namespace fs = std::filesystem;
using platform::os::read_only_file;

class Win32Files : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = fs::temp_directory_path() / ("win32-files-" + std::to_string(GetCurrentProcessId()) + "-" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Writes `bytes` to `name` in the scratch folder; returns the path as UTF-8.
  std::string write(const fs::path& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << bytes;
    return utf8(folder_ / name);
  }
  static std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

  fs::path folder_;
};

// Bytes that differ from their neighbours, so that a piece read from the wrong offset shows.
std::string numbered_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

struct open_case {
  const char* name;
  read_only_file::accept what;
  int error;
};

TEST_F(Win32Files, OpenFailuresAreTheSystemsErrorNumbers) {
  fs::create_directory(folder_ / "folder");
  const std::string locked = write("locked.txt", "x");
  const HANDLE lock =
      CreateFileW((folder_ / "locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  const std::vector<std::pair<std::string, open_case>> cases = {
      {utf8(folder_ / "missing.txt"),
       {"missing file", read_only_file::accept::anything_but_folders, ERROR_FILE_NOT_FOUND}},
      {utf8(folder_ / "nowhere" / "x.txt"),
       {"missing folder", read_only_file::accept::regular_files, ERROR_PATH_NOT_FOUND}},
      {utf8(folder_ / "folder"), {"a folder", read_only_file::accept::anything_but_folders, ERROR_ACCESS_DENIED}},
      {locked, {"a locked file", read_only_file::accept::regular_files, ERROR_SHARING_VIOLATION}},
      {"NUL", {"a device where only files will do", read_only_file::accept::regular_files, ERROR_INVALID_FUNCTION}},
  };
  for (const auto& [name, c] : cases) {
    read_only_file file;
    EXPECT_EQ(file.open(name.c_str(), c.what), c.error) << c.name;
    EXPECT_FALSE(file.is_open()) << c.name;
  }
  CloseHandle(lock);
}

TEST_F(Win32Files, NamesAreUtf8AndOthersMayReadButNotWrite) {
  const fs::path name = fs::path(u8"Schalter \u00e9\u00e8 \u266b.txt");
  const std::string path = write(name, "h\n12:34\n");
  read_only_file file;
  ASSERT_EQ(file.open(path.c_str(), read_only_file::accept::regular_files), 0);
  EXPECT_EQ(file.size(), 8u);

  const HANDLE reader =
      CreateFileW((folder_ / name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "another reader is let in";
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  const HANDLE writer = CreateFileW((folder_ / name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "a writer is kept out";
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

  char buffer[16];
  const platform::os::io_result got = file.read(buffer);
  EXPECT_EQ(std::string(buffer, got.count), "h\n12:34\n");
  EXPECT_EQ(file.read(buffer).count, 0u) << "the end of the file";
  EXPECT_EQ(file.close(), 0);

  // Once closed, the file may be written again.
  const HANDLE later = CreateFileW((folder_ / name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(later, INVALID_HANDLE_VALUE);
  if (later != INVALID_HANDLE_VALUE) CloseHandle(later);
}

TEST_F(Win32Files, PositionedReads) {
  const std::string bytes = numbered_bytes(700 * 1024 + 13);
  const std::string path = write("rows.bin", bytes);
  read_only_file file;
  ASSERT_EQ(file.open(path.c_str(), read_only_file::accept::regular_files), 0);
  EXPECT_EQ(file.size(), bytes.size());

  std::vector<std::uint8_t> some(100);
  const platform::os::io_result at_end = file.read_at(bytes.size() - 40, some);
  EXPECT_EQ(at_end.error, 0);
  EXPECT_EQ(at_end.count, 40u) << "short only at the end of the file";
  EXPECT_EQ(std::string(some.begin(), some.begin() + 40), bytes.substr(bytes.size() - 40));

  // All the rest from an odd offset, as the picture loader reads a picture's rows.
  std::vector<std::uint8_t> rest(bytes.size() - 5);
  const platform::os::io_result whole = file.read_at(5, rest);
  EXPECT_EQ(whole.error, 0);
  EXPECT_EQ(whole.count, rest.size());
  EXPECT_EQ(std::string(rest.begin(), rest.end()), bytes.substr(5));
  EXPECT_EQ(file.read_at(bytes.size(), some).count, 0u) << "past the end";
}

TEST(Win32ProgramFile, PathIsTheExecutable) {
  const std::string path = platform::os::program_file_path();
  ASSERT_GE(path.size(), 4u);
  EXPECT_EQ(path.substr(path.size() - 4), ".exe");
  EXPECT_TRUE(fs::exists(fs::path(std::u8string(path.begin(), path.end()))));
}

TEST(Win32RunError, ErrorNumbersAboveTheExitCodesRange) {
  // A Windows error number can exceed 255. The low byte is the exit code, except that a low
  // byte of 0 would report the failure as success.
  EXPECT_EQ(platform::runtime::EInOutError(ERROR_NO_DATA, 1).code(), 232);
  EXPECT_EQ(platform::runtime::EInOutError(ERROR_DISK_FULL, 1).code(), 112);
  EXPECT_EQ(platform::runtime::EInOutError(256 + 5, 1).code(), 5);
  EXPECT_EQ(platform::runtime::EInOutError(512, 1).code(), 255);
  EXPECT_STREQ(platform::runtime::EInOutError(1280, 0x1010).what(), "Runtime error 255 at 00001010\r\n");
}

}  // namespace
