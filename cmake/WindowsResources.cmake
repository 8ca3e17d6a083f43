# The resources that every Windows program of the project carries besides its icon: a version
# resource (what Windows shows as the file's details) and an application manifest (what Windows
# reads before the program starts), both filled in from the project's one version and the
# licence (cmake/ProjectIdentity.cmake):
#   panel_add_windows_resources(TARGET DESCRIPTION "what it is" [WINDOW])
# WINDOW is for a program that shows windows: it asks for the screen's real pixels (per-monitor
# DPI awareness where Windows has it) and for version 6 of the common controls, whose message
# boxes have the system's look.

set(panel_resources_dir "${PROJECT_SOURCE_DIR}/platform/win32/resources")

# The version as the four numbers that a version resource and a manifest hold: 1.0 is 1,0,0,0.
set(PANEL_VERSION_NUMBERS "")
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND PANEL_VERSION_NUMBERS 0)
  else()
    list(APPEND PANEL_VERSION_NUMBERS "${PROJECT_VERSION_${part}}")
  endif()
endforeach()
list(JOIN PANEL_VERSION_NUMBERS "," PANEL_VERSION_COMMAS)
list(JOIN PANEL_VERSION_NUMBERS "." PANEL_VERSION_DOTS)

function(panel_add_windows_resources target)
  cmake_parse_arguments(ARG "WINDOW" "DESCRIPTION" "" ${ARGN})
  set(PANEL_RESOURCE_PROGRAM "${target}")
  set(PANEL_RESOURCE_DESCRIPTION "${ARG_DESCRIPTION}")
  set(PANEL_MANIFEST_WINDOW_SETTINGS "")
  if(ARG_WINDOW)
    set(part "${panel_resources_dir}/window_settings.manifest.part")
    file(READ "${part}" PANEL_MANIFEST_WINDOW_SETTINGS)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${part}")
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/resources")
  set(PANEL_RESOURCE_MANIFEST "${folder}/${target}.manifest")
  configure_file("${panel_resources_dir}/program.manifest.in" "${PANEL_RESOURCE_MANIFEST}" @ONLY)
  configure_file("${panel_resources_dir}/program.rc.in" "${folder}/${target}.rc" @ONLY)
  set_source_files_properties("${folder}/${target}.rc" PROPERTIES OBJECT_DEPENDS "${PANEL_RESOURCE_MANIFEST}")
  target_sources(${target} PRIVATE "${folder}/${target}.rc")
endfunction()
