# Run by `cmake --install` (and by CPack): writes an installed file from its template once the
# prefix of this installation is known (`--prefix`, or /usr for the package), straight into
# its place under DESTDIR, and records it in the install manifest as CMake records its own
# files: by their path without DESTDIR. The template was configured with the relative folders
# already; the prefix is left, in the form that each place in a template needs, since a prefix
# may hold any character:
#   @PANEL_INSTALL_PREFIX_SHELL@    inside single quotes of a POSIX shell script
#   @PANEL_INSTALL_PREFIX_EXEC@     inside a double-quoted argument of a desktop entry's Exec
#   @PANEL_INSTALL_PREFIX_DESKTOP@  in any other string value of a desktop entry
#   panel_install_from_template(TEMPLATE DESTINATION [FILE_PERMISSIONS ...])
# DESTINATION is the file's path relative to the prefix.

# A desktop entry's string value: a backslash is written as two, and a newline, a tab or a
# carriage return as its escape.
function(panel_desktop_string output text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

# Text inside a double-quoted argument of Exec: the quoting gives ", `, $ and \ a backslash
# each, % starts a field code unless doubled, and the string escapes apply on top (so that
# a backslash of the quoting is written as two).
function(panel_desktop_exec_quoted output text)
  string(REPLACE "\\" "\\\\" text "${text}")
  foreach(special "\"" "`" "\$")
    string(REPLACE "${special}" "\\${special}" text "${text}")
  endforeach()
  string(REPLACE "%" "%%" text "${text}")
  panel_desktop_string(text "${text}")
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

macro(panel_install_from_template template destination)
  # Inside single quotes only the quote itself is special: it ends them, and '\'' writes one.
  string(REPLACE "'" "'\\''" PANEL_INSTALL_PREFIX_SHELL "${CMAKE_INSTALL_PREFIX}")
  panel_desktop_exec_quoted(PANEL_INSTALL_PREFIX_EXEC "${CMAKE_INSTALL_PREFIX}")
  panel_desktop_string(PANEL_INSTALL_PREFIX_DESKTOP "${CMAKE_INSTALL_PREFIX}")
  set(panel_installed_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}")
  message(STATUS "Installing: ${panel_installed_file}")
  configure_file("${template}" "${panel_installed_file}" @ONLY ${ARGN})
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${destination}")
endmacro()
