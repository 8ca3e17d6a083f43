// Draws the panel picture and writes it as an 8-bit Windows bitmap. The build runs it to put
// "HC-2.bmp" beside the panel program.
//   make_panel_picture OUTPUT.bmp

#include <exception>
#include <iostream>

#include "tools/bmp_writer.h"
#include "tools/panel_painter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_panel_picture OUTPUT.bmp\n";
    return 2;
  }
  try {
    bmp_writer::write_file(argv[1], panel_painter::make_panel_picture());
  } catch (const std::exception& error) {
    std::cerr << "make_panel_picture: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
