# Run by CPack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS), for what Debian's
# own tools do to every package and CPack does not:
#   - the programs lose the .comment and .note sections as well (the compiler's name and
#     version, which nothing reads), as dh_strip removes them;
#   - lintian's overrides, with the reason for each, go where lintian looks, as dh_lintian
#     puts them;
#   - every folder is rwxr-xr-x, whatever the umask of the build that made it;
#   - the package's archives and every file in them are dated with the sources' date, never
#     the clock, as dpkg-deb does under SOURCE_DATE_EPOCH: CPack reads that variable when it
#     writes them, after this script.
# CPACK_PANEL_PROGRAMS names the programs relative to the prefix; CPACK_PANEL_OBJCOPY,
# CPACK_PANEL_LINTIAN_OVERRIDES and CPACK_PANEL_SOURCE_DATE_EPOCH are set in
# cmake/DebianPackage.cmake.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
foreach(program IN LISTS CPACK_PANEL_PROGRAMS)
  execute_process(
    COMMAND "${CPACK_PANEL_OBJCOPY}" --remove-section=.comment --remove-section=.note "${staged}/${program}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy could not remove the comment sections of ${program}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
file(COPY_FILE "${CPACK_PANEL_LINTIAN_OVERRIDES}" "${staged}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")
file(CHMOD "${staged}/share/lintian/overrides/${CPACK_PACKAGE_NAME}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_PANEL_SOURCE_DATE_EPOCH}")
