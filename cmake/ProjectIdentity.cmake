# Who and what the program is, for everything that the build writes about it: the package,
# the desktop entry, the AppStream metadata, the manual pages, the changelog, and the Windows
# programs' resources and installer. The version is the project's own (project() in the
# top-level CMakeLists.txt); the date is that of the sources, never the build's clock, so that
# a rebuild writes the same files.

# The reverse-DNS name of the program: the desktop entry's and the metadata's file names and
# the window's application id.
set(PANEL_APPLICATION_ID "io.github.panelview.panelview")

# The licence's copyright line and its holder, for the Windows programs' version resource and
# the installer's maker.
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" PANEL_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9, -]+ " "" PANEL_COPYRIGHT_HOLDER "${PANEL_COPYRIGHT}")
if(NOT PANEL_COPYRIGHT OR PANEL_COPYRIGHT_HOLDER STREQUAL PANEL_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()

# Whoever packages the program sets these to their own addresses:
#   cmake -S . -B build -DPANEL_PACKAGE_MAINTAINER="Name <address>" -DPANEL_HOMEPAGE=https://...
# The project has no home page and no published screenshot of its own, so unless a packager
# gives them, no file names either (a software centre or a package would otherwise link an
# address that leads nowhere).
set(PANEL_PACKAGE_MAINTAINER "The panelview authors <panelview@users.noreply.github.com>" CACHE STRING
    "Maintainer of the package, as \"Name <address>\" (the package, its changelog and copyright file)")
set(PANEL_HOMEPAGE "" CACHE STRING
    "The project's home page, if any (the package, the AppStream metadata, the copyright file, the Windows installer)")
set(PANEL_SCREENSHOT_URL "" CACHE STRING
    "Address of a screenshot for software centres, if any (the AppStream metadata)")
if(NOT PANEL_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "PANEL_PACKAGE_MAINTAINER must read \"Name <address>\", not \"${PANEL_PACKAGE_MAINTAINER}\"")
endif()

# `text` as XML character data, in `output`.
function(panel_xml_escape text output)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

# The same addresses as XML text, for the metadata.
function(panel_xml_text variable)
  panel_xml_escape("${${variable}}" text)
  set(${variable}_XML "${text}" PARENT_SCOPE)
endfunction()
panel_xml_text(PANEL_HOMEPAGE)
panel_xml_text(PANEL_SCREENSHOT_URL)

# The lines that name the addresses, in the form of each file that has them. Each starts with
# its line end and stands at the end of the line before it in its template, so that a file
# whose address is not given simply has no such line.
set(PANEL_METAINFO_ADDRESSES_XML "")
if(NOT PANEL_HOMEPAGE STREQUAL "")
  string(APPEND PANEL_METAINFO_ADDRESSES_XML "\n\n  <url type=\"homepage\">${PANEL_HOMEPAGE_XML}</url>")
endif()
if(NOT PANEL_SCREENSHOT_URL STREQUAL "")
  if(PANEL_METAINFO_ADDRESSES_XML STREQUAL "")
    string(APPEND PANEL_METAINFO_ADDRESSES_XML "\n")
  endif()
  string(APPEND PANEL_METAINFO_ADDRESSES_XML "\n  <screenshots>\n    <screenshot type=\"default\">"
         "\n      <caption>The panel window with a few buttons lit</caption>"
         "\n      <image>${PANEL_SCREENSHOT_URL_XML}</image>\n    </screenshot>\n  </screenshots>")
endif()
set(PANEL_COPYRIGHT_SOURCE_FIELD "")
set(PANEL_README_HOMEPAGE_LINE "")
set(PANEL_MSI_HOMEPAGE_XML "")
if(NOT PANEL_HOMEPAGE STREQUAL "")
  set(PANEL_COPYRIGHT_SOURCE_FIELD "\nSource: ${PANEL_HOMEPAGE}")
  # The Windows README.txt has CR LF line ends, which configure_file gives the template's own
  # lines only: the line added here brings its own.
  set(PANEL_README_HOMEPAGE_LINE "\r\nHome page: ${PANEL_HOMEPAGE}")
  set(PANEL_MSI_HOMEPAGE_XML "\n    <Property Id=\"ARPURLINFOABOUT\" Value=\"${PANEL_HOMEPAGE_XML}\"/>")
endif()

# The date of the sources, in seconds since 1970: SOURCE_DATE_EPOCH when the environment sets
# it (as Debian's package builds do), else the time of the last commit, else a fixed date (a
# copy of the sources without their history).
set(panel_fallback_date_epoch 1798027200)  # 2026-12-23 12:00:00 UTC
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(PANEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(PANEL_SOURCE_DATE_EPOCH "${panel_fallback_date_epoch}")
  find_package(Git QUIET)
  if(Git_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE git_status ERROR_QUIET)
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse --absolute-git-dir
      OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(PANEL_SOURCE_DATE_EPOCH "${commit_time}")
    endif()
    # A new commit (or a checkout of another one) configures the build again.
    if(EXISTS "${git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
    endif()
  endif()
endif()
if(NOT PANEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not \"${PANEL_SOURCE_DATE_EPOCH}\"")
endif()

# The date in the forms that the files want: 2026-12-23 (metadata, manual pages) and
# "Wed, 23 Dec 2026 12:00:00 +0000" (the changelog). string(TIMESTAMP) reads the time from
# SOURCE_DATE_EPOCH, so the variable is set for the two calls and put back after them.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(panel_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${PANEL_SOURCE_DATE_EPOCH}")
string(TIMESTAMP PANEL_SOURCE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP PANEL_SOURCE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED panel_saved_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${panel_saved_epoch}")
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
