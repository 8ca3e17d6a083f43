// The built switchdump.exe, run by CreateProcessW in a scratch folder of its own on a
// "switches.txt" that each test writes: standard output byte for byte and the exit code, for
// the shared list cases, a large input, and the failures that Windows reports in its own
// numbers (a missing file, a folder, a file locked by another program, standard output that
// cannot be written).

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/switchdump/switch_list_cases.h"

namespace {

namespace fs = std::filesystem;

// Where the program's standard output goes.
enum class output_kind { captured, read_only, none, closed_pipe };

struct run_result {
  std::string printed;
  int exit_code = -1;
};

// switchdump.exe lies in bin/ beside this program's tests/ folder.
fs::path program_path() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  return fs::path(std::wstring(path, length)).parent_path().parent_path() / "bin" / "switchdump.exe";
}

class SwitchdumpExe : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = fs::temp_directory_path() / ("switchdump-exe-" + std::to_string(GetCurrentProcessId()) + "-" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void write_input(const std::string& bytes) {
    std::ofstream(folder_ / "switches.txt", std::ios::binary | std::ios::trunc) << bytes;
  }

  run_result run(output_kind output = output_kind::captured) {
    // A file of its own for each run: a handle that the last run's process passed on may
    // outlive that process for a moment.
    const fs::path capture = folder_ / ("stdout-" + std::to_string(++runs_) + ".bin");
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE target = INVALID_HANDLE_VALUE;
    HANDLE pipe_read = nullptr;
    switch (output) {
      case output_kind::captured:
        target = CreateFileW(capture.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
      case output_kind::read_only:
        std::ofstream(capture, std::ios::binary).flush();
        target = CreateFileW(capture.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
      case output_kind::none: target = INVALID_HANDLE_VALUE; break;
      case output_kind::closed_pipe:
        // The reader is gone before the program writes anything.
        if (!CreatePipe(&pipe_read, &target, &inherit, 0)) return {};
        CloseHandle(pipe_read);
        break;
    }
    if (output != output_kind::none && target == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "cannot open the program's standard output: error " << GetLastError();
      return {};
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = target;
    startup.hStdError = INVALID_HANDLE_VALUE;
    std::wstring command_line = L"\"" + program_path().wstring() + L"\"";
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program_path().c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                        DETACHED_PROCESS, nullptr, folder_.c_str(), &startup, &process);
    if (target != INVALID_HANDLE_VALUE) CloseHandle(target);
    if (!started) {
      ADD_FAILURE() << "CreateProcessW failed with " << GetLastError();
      return {};
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    run_result result;
    result.exit_code = static_cast<int>(exit_code);
    if (output == output_kind::captured) {
      std::ifstream printed(capture, std::ios::binary);
      result.printed.assign(std::istreambuf_iterator<char>(printed), {});
    }
    return result;
  }

  fs::path folder_;
  int runs_ = 0;
};

TEST_F(SwitchdumpExe, ListCases) {
  for (const switch_list_cases::list_case& c : switch_list_cases::cases) {
    write_input(c.input);
    const run_result result = run();
    EXPECT_EQ(result.printed, c.expected) << c.name;
    EXPECT_EQ(result.exit_code, 0) << c.name;
  }
}

TEST_F(SwitchdumpExe, LargeInputStreams) {
  const switch_list_cases::list_case large = switch_list_cases::large_input();
  write_input(large.input);
  const run_result result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.printed == large.expected)
      << "output differs; " << result.printed.size() << " bytes instead of " << large.expected.size();
}

// What stands in the place of "switches.txt".
enum class input_kind { missing, folder, locked };

struct open_failure_case {
  const char* name;
  input_kind input;
  int exit_code;  // the system's error number
  const char* printed;
};

TEST_F(SwitchdumpExe, OpenFailuresGiveTheSystemsErrorNumber) {
  const std::vector<open_failure_case> failures = {
      {"missing file", input_kind::missing, ERROR_FILE_NOT_FOUND, "Runtime error   2 at 00001010\r\n"},
      {"a folder in place of the file", input_kind::folder, ERROR_ACCESS_DENIED, "Runtime error   5 at 00001010\r\n"},
      {"a file that another program holds locked", input_kind::locked, ERROR_SHARING_VIOLATION,
       "Runtime error  32 at 00001010\r\n"},
  };
  const fs::path input = folder_ / "switches.txt";
  for (const open_failure_case& failure : failures) {
    std::error_code ignored;
    fs::remove(input, ignored);
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (failure.input == input_kind::folder) fs::create_directory(input);
    if (failure.input == input_kind::locked) {
      write_input("h\n12:34\n");
      // Open with no sharing at all: nobody else may read it meanwhile.
      lock = CreateFileW(input.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
      ASSERT_NE(lock, INVALID_HANDLE_VALUE) << failure.name;
    }
    const run_result result = run();
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    EXPECT_EQ(result.printed, failure.printed) << failure.name;
    EXPECT_EQ(result.exit_code, failure.exit_code) << failure.name;
  }
}

TEST_F(SwitchdumpExe, AFileThatOthersReadMeanwhileIsRead) {
  write_input("h\n12:34\n");
  const HANDLE reader = CreateFileW((folder_ / "switches.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const run_result result = run();
  CloseHandle(reader);
  EXPECT_EQ(result.printed, "  12  34\r\n");
  EXPECT_EQ(result.exit_code, 0);
}

struct output_failure_case {
  const char* name;
  output_kind output;
  int exit_code;
};

TEST_F(SwitchdumpExe, OutputFailuresGiveTheErrorCode) {
  // The error line itself cannot be written to such an output; the exit code still tells.
  const std::vector<output_failure_case> failures = {
      {"no standard output", output_kind::none, 105},
      {"standard output read-only", output_kind::read_only, 105},
      {"closed pipe", output_kind::closed_pipe, ERROR_NO_DATA},
  };
  write_input("h\n12:34\n56:78\n");
  for (const output_failure_case& failure : failures) {
    EXPECT_EQ(run(failure.output).exit_code, failure.exit_code) << failure.name;
  }
}

}  // namespace
