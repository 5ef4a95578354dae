# Holds every C++ source the build compiles to .clang-format: clang-format
# --dry-run over the .h and .cpp files under SOURCE_DIR's src/, tests/, bench/
# and tools/, failing with the list of those that differ. Trees under a folder
# named fixture/ are the lints' own test data and are left as they are written.
#   cmake -DSOURCE_DIR=<source root> -P check_format.cmake
# Without clang-format it says so and is skipped (the test's
# SKIP_REGULAR_EXPRESSION matches "format check skipped").
find_program(CLANG_FORMAT NAMES clang-format)
if(NOT CLANG_FORMAT)
  message("format check skipped: clang-format is not installed (scripts/setup installs it)")
  return()
endif()
# The files the build compiles, tracked in git or not: a new file is held from
# the moment the build picks it up, not from its first commit.
file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp
     ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
list(SORT found)
set(files "")
foreach(file IN LISTS found)
  if(file MATCHES "(^|/)fixture/")
    continue()
  endif()
  list(APPEND files ${file})
endforeach()
list(LENGTH files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "format check: no .h or .cpp files under src/, tests/, bench/ or tools/ of ${SOURCE_DIR}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE format_result
                OUTPUT_VARIABLE format_output
                ERROR_VARIABLE format_output)
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT format_result EQUAL 0)
  # One line per file that differs, from clang-format's "FILE:LINE:COL: error:" lines.
  string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning): code should be clang-formatted"
                        hits "${format_output}")
  set(differing "")
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" file "${hit}")
    list(APPEND differing ${file})
  endforeach()
  list(REMOVE_DUPLICATES differing)
  if(differing STREQUAL "")
    message(FATAL_ERROR "clang-format failed (${version}):\n${format_output}")
  endif()
  list(JOIN differing "\n  " listed)
  message(FATAL_ERROR "these files differ from .clang-format (${version}):\n  ${listed}\n"
                      "Run `make format` (or clang-format -i FILE) and commit the result.")
endif()
message("format: ${checked} files hold")
