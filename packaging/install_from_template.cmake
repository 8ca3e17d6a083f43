# Run by `cmake --install` (and by CPack): writes an installed file from its template once the
# prefix of this installation is known (`--prefix`, or /usr for the package), straight into
# its place under DESTDIR, and records it in the install manifest as CMake records its own
# files: by their path without DESTDIR. The template was configured with the relative folders
# already; the prefix is left, in the form that each place in a template needs, since a prefix
# may hold any character:
#   @PANEL_INSTALL_PREFIX_SHELL@    inside single quotes of a POSIX shell script
#   @PANEL_INSTALL_PREFIX_EXEC@     inside a double-quoted argument of a desktop entry's Exec
#   @PANEL_INSTALL_PREFIX_DESKTOP@  in any other string value of a desktop entry
#   @PANEL_INSTALL_PREFIX_ROFF@     inside a double-quoted argument of a manual page's macro
#   panel_install_from_template(TEMPLATE DESTINATION [FILE_PERMISSIONS ...])
#   panel_install_manual_from_template(TEMPLATE DESTINATION GZIP)
# DESTINATION is the file's path relative to the prefix. A manual page is written beside its
# place first (DESTINATION.gz.part under DESTDIR, so that installations running at once never
# share it), then compressed into DESTINATION.gz by GZIP, as Debian wants it: no name or time
# stamp in the gzip header, so the file does not depend on when it was installed.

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

# Text in roff: a backslash is its escape character (written \e), a double quote would end the
# quoted argument (\(dq), and a hyphen is written \- so that it stays one when copied.
function(panel_roff_quoted output text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "\"" "\\(dq" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

macro(panel_prefix_forms)
  # Inside single quotes only the quote itself is special: it ends them, and '\'' writes one.
  string(REPLACE "'" "'\\''" PANEL_INSTALL_PREFIX_SHELL "${CMAKE_INSTALL_PREFIX}")
  panel_desktop_exec_quoted(PANEL_INSTALL_PREFIX_EXEC "${CMAKE_INSTALL_PREFIX}")
  panel_desktop_string(PANEL_INSTALL_PREFIX_DESKTOP "${CMAKE_INSTALL_PREFIX}")
  panel_roff_quoted(PANEL_INSTALL_PREFIX_ROFF "${CMAKE_INSTALL_PREFIX}")
endmacro()

macro(panel_install_from_template template destination)
  panel_prefix_forms()
  set(panel_installed_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}")
  message(STATUS "Installing: ${panel_installed_file}")
  configure_file("${template}" "${panel_installed_file}" @ONLY ${ARGN})
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${destination}")
endmacro()

macro(panel_install_manual_from_template template destination gzip)
  panel_prefix_forms()
  set(panel_installed_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}.gz")
  message(STATUS "Installing: ${panel_installed_file}")
  set(panel_manual_text "${panel_installed_file}.part")
  configure_file("${template}" "${panel_manual_text}" @ONLY)
  execute_process(COMMAND "${gzip}" -9 -n -c "${panel_manual_text}" OUTPUT_FILE "${panel_installed_file}"
                  RESULT_VARIABLE panel_gzip_status)
  file(REMOVE "${panel_manual_text}")
  if(NOT panel_gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip could not write ${panel_installed_file}")
  endif()
  file(CHMOD "${panel_installed_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${destination}.gz")
endmacro()
