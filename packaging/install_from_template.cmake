# Run by `cmake --install` (and by CPack): writes an installed file from its template once the
# prefix of this installation is known (`--prefix`, or /usr for the package), straight into
# its place under DESTDIR, and records it in the install manifest as CMake records its own
# files: by their path without DESTDIR. The template was configured with the relative
# folders already; @PANEL_INSTALL_PREFIX@ is left.
#   panel_install_from_template(TEMPLATE DESTINATION [FILE_PERMISSIONS ...])
# DESTINATION is the file's path relative to the prefix.
macro(panel_install_from_template template destination)
  set(PANEL_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(panel_installed_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}")
  message(STATUS "Installing: ${panel_installed_file}")
  configure_file("${template}" "${panel_installed_file}" @ONLY ${ARGN})
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${destination}")
endmacro()
