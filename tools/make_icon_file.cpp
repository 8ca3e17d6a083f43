// Writes the program's main icon as a Windows icon file at every size Windows asks for, for
// the icon resource of the Windows build: make_icon_file OUTPUT.ico. The build names the icon's header and object
// (PANEL_ICON_HEADER, PANEL_ICON), so that this tool knows no program of its own.

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tools/icon_file.h"
#include PANEL_ICON_HEADER

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon_file OUTPUT.ico\n");
    return 2;
  }
  try {
    std::vector<platform::icon_rendering> images;
    for (const std::int32_t size : icon_file::sizes)
      images.push_back(platform::render_icon(PANEL_ICON.picture(), size));
    const std::vector<std::uint8_t> bytes = icon_file::encode(images);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) throw std::runtime_error("cannot write the icon file");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icon_file: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
