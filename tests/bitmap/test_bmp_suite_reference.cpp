// Every good picture of the public test suite against its expected rendering (a PNG that
// Qt reads for us, in this test only): same size and exactly the same colour in every pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <map>
#include <string>

#include "platform/graphics/picture.h"
#include "tests/bitmap/bmp_suite.h"

namespace {

// reference.tsv: picture, tab, rendering, both relative to the suite's folder.
std::map<std::string, std::string> renderings() {
  std::map<std::string, std::string> result;
  std::ifstream table(bmp_test::suite_folder() / "reference.tsv");
  std::string line;
  std::getline(table, line);  // the column names
  while (std::getline(table, line)) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) result[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return result;
}

TEST(BmpSuiteReference, EveryGoodPictureMatchesItsRenderingExactly) {
  const auto expected = renderings();
  ASSERT_FALSE(expected.empty());
  for (const auto& path : bmp_test::suite_pictures("g")) {
    const std::string name = "g/" + path.filename().string();
    platform::TPicture picture;
    ASSERT_NO_THROW(picture.LoadFromFile(path.string())) << name;
    platform::TBitmap& bitmap = picture.Bitmap();
    bitmap.SetPixelFormat(platform::pf24bit);

    const auto rendering = expected.find(name);
    if (rendering == expected.end()) {
      // The one picture without a rendering: only its size is known.
      EXPECT_EQ(name, "g/pal8nonsquare.bmp");
      EXPECT_EQ(bitmap.Width(), 127) << name;
      EXPECT_EQ(bitmap.Height(), 32) << name;
      continue;
    }
    const QImage image = QImage(QString::fromStdString((bmp_test::suite_folder() / rendering->second).string()))
                             .convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(image.isNull()) << rendering->second;
    ASSERT_EQ(bitmap.Width(), image.width()) << name;
    ASSERT_EQ(bitmap.Height(), image.height()) << name;
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
      const uchar* want = image.constScanLine(y);    // R, G, B
      const std::uint8_t* got = bitmap.ScanLine(y);  // B, G, R
      for (int x = 0; x < image.width(); ++x)
        if (got[3 * x] != want[3 * x + 2] || got[3 * x + 1] != want[3 * x + 1] || got[3 * x + 2] != want[3 * x]) {
          if (wrong++ == 0)
            ADD_FAILURE() << name << " first differs at " << x << "," << y << ": got " << int(got[3 * x + 2]) << ","
                          << int(got[3 * x + 1]) << "," << int(got[3 * x]) << " want " << int(want[3 * x]) << ","
                          << int(want[3 * x + 1]) << "," << int(want[3 * x + 2]);
        }
    }
    EXPECT_EQ(wrong, 0) << name << " pixels differ";
  }
}

}  // namespace
