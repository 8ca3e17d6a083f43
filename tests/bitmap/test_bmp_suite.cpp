// Every picture of the public test suite through the loader: the good ones load, the
// questionable and bad ones load or give one of the three messages, and none of them may
// fault (this test also runs under the sanitizers).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/picture.h"
#include "tests/bitmap/bmp_suite.h"

namespace {

// Loads `path` and converts it; returns "" on success, or the message of the exception.
std::string load(const std::filesystem::path& path) {
  platform::TPicture picture;
  try {
    picture.LoadFromFile(path.string());
    picture.Bitmap().SetPixelFormat(platform::pf24bit);
    EXPECT_FALSE(picture.Bitmap().Empty());
    return "";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(picture.Bitmap().Empty()) << path;
    return e.Message();
  }
}

TEST(BmpSuite, EveryGoodPictureLoads) {
  const auto pictures = bmp_test::suite_pictures("g");
  EXPECT_FALSE(pictures.empty());
  for (const auto& path : pictures) EXPECT_EQ(load(path), "") << path.filename();
}

TEST(BmpSuite, QuestionableAndBadPicturesLoadOrGiveOneOfTheMessages) {
  const std::set<std::string> allowed{"", "Bitmap image is not valid", "Stream read error"};
  for (const std::string folder : {"q", "b"}) {
    const auto pictures = bmp_test::suite_pictures(folder);
    EXPECT_FALSE(pictures.empty()) << folder;
    for (const auto& path : pictures) {
      const std::string message = load(path);
      EXPECT_TRUE(allowed.contains(message)) << folder << "/" << path.filename() << ": " << message;
    }
  }
}

}  // namespace
