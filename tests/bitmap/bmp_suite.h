#pragma once
// The public suite of test pictures: where it is, and the pictures of one of its folders
// (good, questionable, bad). Where the suite is missing, a program that includes this says so
// in one line and exits 77 before its first case, which CTest reports as skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bmp_test {

// The suite's folder: the build's cache variable PANEL_BMPSUITE_DIR (by default
// ../shared/bmpsuite beside the sources), compiled in, unless the environment variable of the
// same name names another one for this run.
inline std::filesystem::path suite_folder() {
  const char* folder = std::getenv("PANEL_BMPSUITE_DIR");
  return folder && *folder ? folder : PANEL_BMPSUITE_DEFAULT_DIR;
}

inline bool suite_present() { return !suite_folder().empty() && std::filesystem::is_directory(suite_folder() / "g"); }

// The .bmp files of `folder` ("g", "q" or "b"), sorted by name.
inline std::vector<std::filesystem::path> suite_pictures(const std::string& folder) {
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(suite_folder() / folder))
    if (entry.path().extension() == ".bmp") pictures.push_back(entry.path());
  std::sort(pictures.begin(), pictures.end());
  return pictures;
}

// Runs before the first case: every case needs the suite.
class SuiteRequired : public testing::Environment {
 public:
  void SetUp() override {
    if (suite_present()) return;
    std::printf(
        "The picture suite is not in %s: its tests are skipped. Put the public \"BMP Suite\" by "
        "Jason Summers there (its folders g, q and b), or name its folder with PANEL_BMPSUITE_DIR.\n",
        suite_folder().string().c_str());
    std::exit(77);
  }
};

inline testing::Environment* const suite_required = testing::AddGlobalTestEnvironment(new SuiteRequired);

}  // namespace bmp_test
