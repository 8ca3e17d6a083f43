// The system's files on POSIX: what opening accepts and the error numbers it gives, the reads
// in order, at an offset and into pieces (more pieces than one system call takes, empty ones,
// and the end of the file inside a piece), and the program file's path.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/os/files.h"

namespace {

namespace fs = std::filesystem;
using platform::os::read_only_file;
using accept = read_only_file::accept;

// A folder of its own for each test, removed afterwards, with a file of 5000 numbered bytes.
class PosixFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("posix_files_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    bytes_.resize(5000);
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    std::ofstream(folder_ / "data.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  std::vector<std::uint8_t> bytes_;
};

TEST_F(PosixFiles, OpenAcceptsWhatItsCallerCanReadAndGivesTheSystemsErrorOtherwise) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  struct open_case {
    std::string name;
    accept what;
    int error;  // 0: opens
  };
  const std::vector<open_case> cases{
      {path("data.bin"), accept::regular_files, 0},
      {path("data.bin"), accept::anything_but_folders, 0},
      {path("missing"), accept::regular_files, ENOENT},
      {path("missing"), accept::anything_but_folders, ENOENT},
      {folder_.string(), accept::regular_files, EISDIR},
      {folder_.string(), accept::anything_but_folders, EISDIR},
      // A named pipe without a writer: a picture's open must not wait for one. (The console
      // tool's open waits, as reading a pipe does; its program test gives the pipe a writer.)
      {path("pipe"), accept::regular_files, EINVAL},
      {"/dev/null", accept::regular_files, EINVAL},
      {"/dev/null", accept::anything_but_folders, 0},
  };
  for (const open_case& c : cases) {
    read_only_file file;
    EXPECT_EQ(file.open(c.name.c_str(), c.what), c.error) << c.name;
    EXPECT_EQ(file.is_open(), c.error == 0) << c.name;
  }
}

TEST_F(PosixFiles, ReadsInOrderAtAnOffsetAndStopAtTheEnd) {
  read_only_file file;
  ASSERT_EQ(file.open(path("data.bin").c_str(), accept::regular_files), 0);
  EXPECT_EQ(file.size(), bytes_.size());

  std::vector<char> sequential;
  char chunk[1500];
  for (;;) {
    const platform::os::io_result result = file.read(chunk);
    ASSERT_EQ(result.error, 0);
    if (result.count == 0) break;
    sequential.insert(sequential.end(), chunk, chunk + result.count);
  }
  EXPECT_TRUE(std::equal(sequential.begin(), sequential.end(), bytes_.begin(), bytes_.end(),
                         [](char got, std::uint8_t want) { return static_cast<std::uint8_t>(got) == want; }));

  std::vector<std::uint8_t> part(300);
  EXPECT_EQ(file.read_at(1000, part).count, 300u);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes_.begin() + 1000));
  EXPECT_EQ(file.read_at(4900, part).count, 100u) << "short only at the end";
  EXPECT_EQ(file.read_at(9000, part).count, 0u) << "past the end";
  EXPECT_EQ(file.close(), 0);
  EXPECT_FALSE(file.is_open());
}

TEST(ProgramFile, IsThisTestProgram) {
  EXPECT_EQ(fs::path(platform::os::program_file_path()).filename(), "test_posix_files");
}

}  // namespace
