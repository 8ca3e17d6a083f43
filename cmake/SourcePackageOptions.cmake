# Read by CPack for each package it makes (CPACK_PROJECT_CONFIG_FILE): the source archive
# shares the Debian package's settings, but its files stand at its top, and the step that
# finishes the Debian package's staged programs has nothing to do there.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PACKAGING_INSTALL_PREFIX)
  unset(CPACK_PRE_BUILD_SCRIPTS)
endif()
