// Renders the program's icon at the sizes of a desktop icon theme larger than its drawing and
// writes them as a C++ source file of constant pixel data, which the program links in: its
// window hands the renderings to the window system as they are, with nothing to render while
// the program starts.
//   make_icon_images OUTPUT.cpp

#include <cstdio>
#include <exception>
#include <fstream>
#include <iomanip>
#include <string>

#include "panelview/resources/panelview_icon.h"
#include "platform/graphics/icon_rendering.h"

namespace {

void write_source(std::ostream& out) {
  const platform::icon_picture drawing = panelview::main_icon.picture();
  out << "// The main icon's renderings at the larger sizes of a desktop icon theme, written by\n"
         "// tools/make_icon_images from panelview/resources/panelview_icon.h.\n\n"
         "#include \"panelview/resources/panelview_icon_renderings.h\"\n\n"
         "namespace panelview {\n\nnamespace {\n";
  std::string table;
  for (const std::int32_t size : platform::icon_theme_sizes) {
    if (size <= drawing.width) continue;
    const platform::icon_rendering rendering = platform::render_icon(drawing, size);
    const std::string name = "pixels_" + std::to_string(size);
    out << "\nconst std::uint32_t " << name << "[] = {";
    for (std::size_t i = 0; i < rendering.pixels.size(); ++i)
      out << (i % 8 == 0 ? "\n   " : "") << " 0x" << std::hex << std::setw(8) << std::setfill('0')
          << platform::argb(rendering.pixels[i]) << std::dec << ",";
    out << "\n};\n";
    table += "    {" + std::to_string(size) + ", " + name + "},\n";
  }
  out << "\nconst platform::icon_image renderings[] = {\n"
      << table << "};\n\n}  // namespace\n\n"
      << "std::span<const platform::icon_image> main_icon_renderings() { return renderings; }\n\n"
         "}  // namespace panelview\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon_images OUTPUT.cpp\n");
    return 2;
  }
  try {
    std::ofstream file(argv[1], std::ios::trunc);
    write_source(file);
    if (!file.flush()) throw std::runtime_error("cannot write the file");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icon_images: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
