# Holds every tracked C++ source to .clang-format: clang-format --dry-run over
# the files git tracks below SOURCE_DIR, failing with the list of those that
# differ. Trees under a folder named fixture/ are the lints' own test data and
# are left as they are written.
#   cmake -DSOURCE_DIR=<folder in a git checkout> -P check_format.cmake
# Without clang-format, or outside a git checkout, it says so and is skipped
# (the test's SKIP_REGULAR_EXPRESSION matches "format check skipped").
find_program(CLANG_FORMAT NAMES clang-format)
if(NOT CLANG_FORMAT)
  message("format check skipped: clang-format is not installed (scripts/setup installs it)")
  return()
endif()
find_program(GIT NAMES git)
if(NOT GIT)
  message("format check skipped: git is not installed, so the tracked files are unknown")
  return()
endif()

# safe.directory: a CI checkout may belong to another user than the one testing.
execute_process(COMMAND ${GIT} -c safe.directory=* ls-files -- *.h *.cpp
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE git_result
                OUTPUT_VARIABLE tracked
                ERROR_VARIABLE git_error)
if(NOT git_result EQUAL 0)
  string(STRIP "${git_error}" git_error)
  message("format check skipped: ${SOURCE_DIR} is not a git checkout (${git_error})")
  return()
endif()
string(REPLACE "\n" ";" tracked "${tracked}")
set(files "")
foreach(file IN LISTS tracked)
  if(file STREQUAL "" OR file MATCHES "(^|/)fixture/")
    continue()
  endif()
  list(APPEND files ${file})
endforeach()
list(LENGTH files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "format check: git tracks no .h or .cpp files below ${SOURCE_DIR}")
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
