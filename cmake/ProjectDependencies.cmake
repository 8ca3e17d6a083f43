# The packages that the build looks for. Each is looked for only when what needs it is
# switched on: Qt Widgets for the panel window, GoogleTest and Qt Test for the tests (CTest's
# BUILD_TESTING), Google Benchmark for the benchmarks (PANEL_BENCHMARKS).

if(PANEL_WITH_QT)
  set(panel_qt_components Widgets)
  if(BUILD_TESTING)
    list(APPEND panel_qt_components Test)
  endif()
  find_package(Qt6 COMPONENTS ${panel_qt_components})
  if(NOT Qt6_FOUND)
    message(FATAL_ERROR "Qt 6 (${panel_qt_components}) was not found. scripts/deps.sh installs "
                        "it; -DPANEL_WITH_QT=OFF builds without the panel window.")
  endif()
endif()

if(BUILD_TESTING)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest was not found. scripts/deps.sh installs it; "
                        "-DBUILD_TESTING=OFF builds without the tests.")
  endif()
  include(GoogleTest)
endif()

if(PANEL_BENCHMARKS AND NOT PANEL_SANITIZE)
  find_package(benchmark)
  if(NOT benchmark_FOUND)
    message(FATAL_ERROR "Google Benchmark was not found. scripts/deps.sh installs it; "
                        "-DPANEL_BENCHMARKS=OFF builds without the benchmarks.")
  endif()
endif()
