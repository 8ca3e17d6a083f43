# The host build of a cross build: what runs during the build (the picture generator, the icon
# writer) must run on the build machine, so the cross build configures a native build of the
# same tree in <build>/host and builds there just the tools that panel_add_host_tool named
# (cmake/ProjectOptions.cmake). It is configured, and brought up to date, on every build.

include(ExternalProject)
set(PANEL_HOST_BINARY_DIR "${CMAKE_BINARY_DIR}/host")

# Adds the host build; called once every directory has named its tools.
function(panel_add_host_build)
  get_property(names GLOBAL PROPERTY PANEL_HOST_TOOL_NAMES)
  get_property(files GLOBAL PROPERTY PANEL_HOST_TOOL_FILES)
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(build_command $(MAKE) ${names})  # shares the outer make's jobs
  else()
    set(build_command "${CMAKE_COMMAND}" --build "${PANEL_HOST_BINARY_DIR}" --target ${names})
  endif()
  ExternalProject_Add(host_tools
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${PANEL_HOST_BINARY_DIR}"
    CMAKE_ARGS -DPANEL_HOST_TOOLS=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
               -DPANEL_BENCHMARKS=OFF -DPANEL_WITH_QT=OFF
               -DPANEL_WARNINGS_AS_ERRORS=${PANEL_WARNINGS_AS_ERRORS}
    BUILD_COMMAND ${build_command}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${files})
endfunction()
