# Compiler settings shared by every target of this project.

# Our own code builds with every common warning. They fail `make test` and CI (below), not a
# user's build, where a newer compiler may warn anew; -DPANEL_WARNINGS_AS_ERRORS=ON makes them
# errors of the compiler itself.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(PANEL_WARNINGS_AS_ERRORS)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()
# Every compile goes through scripts/record_warnings.sh, which keeps each object file's
# warnings beside it; `make test` fails on them (scripts/check_warnings.sh) in the same
# folders and the same configuration that `make build` uses, so neither reconfigures the
# other. A launcher of the user's own (ccache) runs after it.
list(PREPEND CMAKE_CXX_COMPILER_LAUNCHER bash "${PROJECT_SOURCE_DIR}/scripts/record_warnings.sh")

# Sanitizers, for the second build that `make test` runs.
add_library(project_sanitizers INTERFACE)
if(PANEL_SANITIZE)
  target_compile_options(project_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
if(PANEL_FUZZ)
  # Every library of the fuzz build carries coverage and the sanitizers; the targets add
  # -fsanitize=fuzzer themselves (see panel_add_fuzzer).
  target_compile_options(project_sanitizers INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# The hardening that Debian gives every package (dpkg-buildflags with hardening=+all): a
# stack protector, the C library's checked variants of string and memory functions, indirect
# branch checks on x86-64, format strings that cannot be used to attack, and relocations that
# are resolved and then made read-only at start (RELRO with BIND_NOW). On in every build of
# the programs, whoever runs CMake; not in the sanitizer and fuzz builds, which instrument the
# code their own way, and not for Windows, whose programs are no ELF files.
add_library(project_hardening INTERFACE)
if(PANEL_HARDENING AND NOT PANEL_SANITIZE AND NOT PANEL_FUZZ AND NOT WIN32)
  target_compile_options(project_hardening INTERFACE -fstack-protector-strong -Wformat -Werror=format-security)
  # The checked functions need the optimiser's knowledge of object sizes: optimised builds only.
  target_compile_definitions(project_hardening INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    target_compile_options(project_hardening INTERFACE -fcf-protection)
  endif()
  target_link_options(project_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# Two optimised builds (Release, RelWithDebInfo, MinSizeRel: what packages are made of) of the
# same sources give the same files, wherever the sources and the build lie and whenever they
# are built: the folders' names, which __FILE__ and the debugging
# information would otherwise carry, are written as "." (the sources) and "build" (this build;
# the later option wins where the build lies inside the sources), and a Windows program's
# header has no link time in it. A Debug build (and one of no type) keeps the real paths, so
# that gdb finds the sources from anywhere, the build folder too.
add_library(project_reproducible INTERFACE)
target_compile_options(project_reproducible INTERFACE
  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
if(WIN32)
  target_link_options(project_reproducible INTERFACE LINKER:--no-insert-timestamp)
endif()

# Each function and object in a section of its own, so that a program linked with
# --gc-sections leaves out those that it never calls (switchdump, from its libraries).
add_library(project_sections INTERFACE)
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(project_sections INTERFACE -ffunction-sections -fdata-sections)
endif()

add_library(project_options INTERFACE)
target_link_libraries(project_options INTERFACE
  project_warnings project_sanitizers project_hardening project_reproducible)

# A program that users run: it lands in build/bin/.
function(panel_add_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE project_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PANEL_BIN_DIR}")
endfunction()

# A GoogleTest program, one per test file:
#   panel_add_gtest(NAME SOURCES a.cpp ... LIBS lib ... [ENVIRONMENT VAR=value])
# In a native build each case is a CTest test of its own, named NAME.Suite.Case, so that
# `ctest -R NAME` finds the program's cases; a parameterised case is named by its instance
# alone, without GoogleTest's print of its value (the bytes of the object, addresses among
# them), so that its name stays the same from one build to the next and can be given to -R. A cross build runs the program whole under its
# emulator (Wine) as the one CTest test NAME, since starting Wine costs far more than a case.
# A program, or one of its cases, that exits 77 has been skipped (no Wine, no data folder) and
# is reported so; a case that applies to one system only skips itself elsewhere.
function(panel_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE project_options GTest::gtest GTest::gtest_main ${ARG_LIBS})
  set(tests_dir "${CMAKE_BINARY_DIR}/tests")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${tests_dir}")
  set(properties SKIP_RETURN_CODE 77)
  # The label of the folder's kind (tests/CMakeLists.txt), which CTest cannot give the cases it
  # discovers from the directory.
  if(PANEL_TEST_LABEL)
    list(APPEND properties LABELS ${PANEL_TEST_LABEL})
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    # A case that hangs fails after two minutes instead of holding up the whole run.
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${tests_dir}"
      NO_PRETTY_VALUES PROPERTIES TIMEOUT 120 ${properties})
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY "${tests_dir}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ${properties})
endfunction()

# A Google Benchmark program; `make bench` runs every build/bench/bench_* program.
function(panel_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE project_options benchmark::benchmark ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# A libFuzzer target in the fuzz build, registered with CTest for a brief run:
#   panel_add_fuzzer(NAME SOURCES a.cpp ... LIBS lib ... [SECONDS 20])
# The target's name is fuzz_NAME. It starts from the seeds in fuzz/NAME/seeds/ when that
# folder exists, and keeps what it finds in <build>/corpus/NAME/ (where a build step may put
# generated seeds too).
function(panel_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE project_options ${ARG_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  set(corpus "${CMAKE_BINARY_DIR}/corpus/${name}")
  set(seeds "${PROJECT_SOURCE_DIR}/fuzz/${name}/seeds")
  file(MAKE_DIRECTORY "${corpus}" "${CMAKE_BINARY_DIR}/artifacts")
  set(corpora "${corpus}")
  if(EXISTS "${seeds}")
    list(APPEND corpora "${seeds}")
  endif()
  add_test(NAME ${target}
    COMMAND ${target} -max_total_time=${ARG_SECONDS} -print_final_stats=1
            "-artifact_prefix=${CMAKE_BINARY_DIR}/artifacts/" ${corpora})
endfunction()

# A program that the build runs on the build machine (drawing the picture, writing the icons):
#   panel_add_host_tool(NAME SOURCES a.cpp ... LIBS lib ... [DEFINITIONS NAME=value ...])
# A native build compiles it. A cross build takes it from its host build (cmake/HostTools.cmake),
# a native build of the same tree in <build>/host, where the tool has the same place as here.
function(panel_add_host_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    file(RELATIVE_PATH folder "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
    set(tool "${PANEL_HOST_BINARY_DIR}/${folder}/${name}")
    add_executable(${name} IMPORTED GLOBAL)
    # It runs on this machine as it is, not under the emulator of the cross build's programs.
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${tool}" CROSSCOMPILING_EMULATOR "")
    add_dependencies(${name} host_tools)
    set_property(GLOBAL APPEND PROPERTY PANEL_HOST_TOOL_NAMES ${name})
    set_property(GLOBAL APPEND PROPERTY PANEL_HOST_TOOL_FILES "${tool}")
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE project_options ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
endfunction()
