#pragma once
// The public suite of test pictures that lies beside the repository: where it is, and the
// pictures of one of its folders (good, questionable, bad).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace bmp_test {

// The suite's folder, passed in by the build; the tests skip when it is not there.
inline std::filesystem::path suite_folder() { return BMPSUITE_DIR; }

inline bool suite_present() { return std::filesystem::is_directory(suite_folder() / "g"); }

// The .bmp files of `folder` ("g", "q" or "b"), sorted by name.
inline std::vector<std::filesystem::path> suite_pictures(const std::string& folder) {
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(suite_folder() / folder))
    if (entry.path().extension() == ".bmp") pictures.push_back(entry.path());
  std::sort(pictures.begin(), pictures.end());
  return pictures;
}

}  // namespace bmp_test
