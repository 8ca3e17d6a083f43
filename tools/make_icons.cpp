// Renders the program's icon at every size of a desktop icon theme and writes the PNG files
// where the theme expects them. The build runs it; the files are installed under
// share/icons/hicolor.
//   make_icons THEME_DIR      writes THEME_DIR/<size>x<size>/apps/panelview.png

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "panelview/resources/panelview_icon.h"
#include "platform/graphics/icon_rendering.h"
#include "tools/png_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_icons THEME_DIR\n";
    return 2;
  }
  try {
    const platform::icon_picture drawing = panelview::main_icon.picture();
    for (const std::int32_t size : platform::icon_theme_sizes) {
      const std::string size_name = std::to_string(size) + "x" + std::to_string(size);
      const std::filesystem::path folder = std::filesystem::path(argv[1]) / size_name / "apps";
      std::filesystem::create_directories(folder);
      const platform::icon_rendering rendering = platform::render_icon(drawing, size);
      png_writer::write_file(folder / "panelview.png", size, size, rendering.pixels);
    }
  } catch (const std::exception& error) {
    std::cerr << "make_icons: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
