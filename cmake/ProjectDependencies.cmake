# The packages that the build looks for. Each is looked for only when what needs it is
# switched on: Qt Widgets for the panel window, GoogleTest and Qt Test for the tests (CTest's
# BUILD_TESTING), Google Benchmark for the benchmarks (PANEL_BENCHMARKS).

# The fuzz build needs clang and nothing else.
if(PANEL_FUZZ)
  return()
endif()

if(PANEL_WITH_QT)
  set(panel_qt_components Widgets)
  if(BUILD_TESTING)
    list(APPEND panel_qt_components Test)
  endif()
  find_package(Qt6 COMPONENTS ${panel_qt_components} OPTIONAL_COMPONENTS DBus)
  if(NOT Qt6_FOUND)
    message(FATAL_ERROR "Qt 6 (${panel_qt_components}) was not found. scripts/deps.sh installs "
                        "it; -DPANEL_WITH_QT=OFF builds without the panel window.")
  endif()
endif()

if(BUILD_TESTING AND CMAKE_CROSSCOMPILING)
  # GoogleTest from Debian's source package (googletest), built with the cross compiler; its
  # libraries have the same names (GTest::gtest, GTest::gtest_main) as the installed package's.
  set(PANEL_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's sources, for the Windows build")
  if(NOT EXISTS "${PANEL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest's sources were not found in ${PANEL_GOOGLETEST_SOURCE_DIR}. "
                        "scripts/windows_deps.sh installs them; -DBUILD_TESTING=OFF builds without the tests.")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  block()  # GoogleTest's own warnings are not the project's: they are not recorded.
    set(CMAKE_CXX_COMPILER_LAUNCHER "")
    add_subdirectory("${PANEL_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  endblock()

  # The test programs run under Wine (scripts/wine_run.sh), all in one scratch prefix of this
  # build, set up by the first test that needs it.
  set(PANEL_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/wine_run.sh" "${PANEL_WINE_PREFIX}")
  endif()
elseif(BUILD_TESTING)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest was not found. scripts/deps.sh installs it; "
                        "-DBUILD_TESTING=OFF builds without the tests.")
  endif()
  include(GoogleTest)
endif()

# The benchmarks measure the Linux programs as they ship: neither under the sanitizers nor in
# the Windows build.
if(PANEL_BENCHMARKS AND NOT PANEL_SANITIZE AND NOT WIN32)
  set(PANEL_WITH_BENCHMARKS ON)
  find_package(benchmark)
  if(NOT benchmark_FOUND)
    message(FATAL_ERROR "Google Benchmark was not found. scripts/deps.sh installs it; "
                        "-DPANEL_BENCHMARKS=OFF builds without the benchmarks.")
  endif()
endif()
