# The Debian package of what `cmake --install` installs, under /usr: `make package` runs
# `cpack -G DEB` in build-package/ and leaves build-package/panelview_<version>_<architecture>.deb.
# Its dependencies are found from the programs by dpkg-shlibdeps (package dpkg-dev).
# Included from packaging/CMakeLists.txt, after the install rules; the maintainer and the
# home page are cmake/ProjectIdentity.cmake's.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME panelview)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the panelview authors")
set(CPACK_PACKAGE_CONTACT "${PANEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PANEL_PACKAGE_MAINTAINER}")
# No Homepage field where no home page is given.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PANEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control panel of the Yamaha Electone HC-2 organ, operated with the mouse")
# The long description as Debian shows it: lines of at most 79 characters, an empty line
# between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "panelview shows a picture of the organ's control panel at its natural size
in a scrollable window and lets you press 124 of its buttons with the mouse;
each button's lamp lights red or goes white by the rules of its section.

The package also holds switchdump, a console tool that prints two columns
from the data lines of a switch list (switches.txt).")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its Wayland plugin only at run time: without it the window opens through XWayland,
# where there is one, and not at all where there is none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_STRIP_FILES ON)
# CPack installs through DESTDIR with this prefix, so the launcher and the desktop entry,
# written at install time, name /usr and not CPack's staging folder.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
# What Debian's own tools would still do to the staged files (see the script).
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/debian/finish_package.cmake")
set(CPACK_PANEL_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PANEL_LINTIAN_OVERRIDES "${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides")
set(CPACK_PANEL_SOURCE_DATE_EPOCH "${PANEL_SOURCE_DATE_EPOCH}")
set(CPACK_PANEL_PROGRAMS "")
if(TARGET switchdump)
  list(APPEND CPACK_PANEL_PROGRAMS "${CMAKE_INSTALL_BINDIR}/switchdump")
endif()
if(TARGET panelview)
  list(APPEND CPACK_PANEL_PROGRAMS "${PANEL_PROGRAM_DIR}/panelview")
endif()
include(CPack)
