# The parts of the Windows build, in place of the native list in the top-level CMakeLists.txt:
# both programs cross-compiled for 32-bit Windows (cmake/mingw-w64-i686.cmake), the panel
# picture, and the tests that run the Windows programs under Wine.
#
# What runs during the build (the picture generator, the icon writer) must run on the build
# machine, so the Windows build configures a second, native build of just those tools in
# <build>/host (the same file with PANEL_HOST_TOOLS=ON) and takes their output from there.

# Neither Qt nor the Linux packaging has a place here; the window is the Win32 backend's.
set(PANEL_WITH_QT OFF)

if(PANEL_HOST_TOOLS)
  add_subdirectory(platform)
  add_subdirectory(panelview)
  add_subdirectory(tools)
  add_subdirectory(platform/win32/icon_file)
  return()
endif()

# Resources (the icon) are compiled by windres.
enable_language(RC)

# The platform, with the Win32 backend as the one the program links (platform_backend).
add_subdirectory(platform)
add_subdirectory(panelview)
add_subdirectory(switchdump)

# The host tools, configured and built (when anything changed) on every build.
include(ExternalProject)
set(panel_host_dir "${CMAKE_BINARY_DIR}/host")
set(panel_host_targets panel_picture_file panel_icon_file)
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(panel_host_build $(MAKE) ${panel_host_targets})  # shares the outer make's jobs
else()
  set(panel_host_build "${CMAKE_COMMAND}" --build "${panel_host_dir}" --target ${panel_host_targets})
endif()
ExternalProject_Add(host_tools
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${panel_host_dir}"
  CMAKE_ARGS -DPANEL_HOST_TOOLS=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
             -DPANEL_WARNINGS_AS_ERRORS=${PANEL_WARNINGS_AS_ERRORS}
  BUILD_COMMAND ${panel_host_build}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${panel_host_dir}/bin/HC-2.bmp" "${panel_host_dir}/icons/panelview.ico"
)

# The picture beside the programs, as the native build draws it.
add_custom_command(
  OUTPUT "${PANEL_BIN_DIR}/HC-2.bmp"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PANEL_BIN_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${panel_host_dir}/bin/HC-2.bmp" "${PANEL_BIN_DIR}/HC-2.bmp"
  DEPENDS "${panel_host_dir}/bin/HC-2.bmp" host_tools
  COMMENT "Copying the panel picture HC-2.bmp"
  VERBATIM)
add_custom_target(panel_picture_file ALL DEPENDS "${PANEL_BIN_DIR}/HC-2.bmp")
if(TARGET panelview)
  add_dependencies(panelview panel_picture_file)
  # The main icon as a resource, compiled by windres from the icon file the host tool wrote.
  configure_file("${PROJECT_SOURCE_DIR}/platform/win32/resources/panelview.rc.in"
                 "${CMAKE_BINARY_DIR}/resources/panelview.rc" @ONLY)
  set_source_files_properties("${CMAKE_BINARY_DIR}/resources/panelview.rc" PROPERTIES
    OBJECT_DEPENDS "${panel_host_dir}/icons/panelview.ico")
  target_sources(panelview PRIVATE "${CMAKE_BINARY_DIR}/resources/panelview.rc")
  add_dependencies(panelview host_tools)
endif()

if(BUILD_TESTING)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
