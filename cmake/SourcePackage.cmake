# The sources as one archive: `cmake --build build --target package_source` (CPack's own
# target) leaves build/panelview-<version>.tar.xz, holding the source tree under
# panelview-<version>/ without its history and without the build folders in it.
# Included from packaging/CMakeLists.txt, before CPack.

set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/SourcePackageOptions.cmake")
set(CPACK_SOURCE_PACKAGE_FILE_NAME "panelview-${PROJECT_VERSION}")
# CPack matches these against each file's full path, so the tree's own path is escaped to
# stand for itself. Every CPACK_ variable reaches CPack exactly as it is set here
# (CPACK_VERBATIM_VARIABLES), so a pattern's backslashes are written once; otherwise CPack's
# configuration file reads the values as CMake code again, where the escaped dot of a path
# such as a.b/src is no valid escape, and the patterns then match nothing.
function(panel_regex_literal output text)
  string(REGEX REPLACE "([][+.*()^$?|\\\\{}])" "\\\\\\1" text "${text}")
  set(${output} "${text}" PARENT_SCOPE)
endfunction()
panel_regex_literal(panel_source_pattern "${PROJECT_SOURCE_DIR}")
panel_regex_literal(panel_binary_pattern "${CMAKE_BINARY_DIR}")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_SOURCE_IGNORE_FILES
    "/\\.git(/|$)"
    "^${panel_source_pattern}/build[^/]*(/|$)"
    "^${panel_binary_pattern}(/|$)"
    "\\.swp$")
