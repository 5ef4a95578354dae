# Installs a build (stripped, as a package would) into a new prefix outside
# the source tree and runs the installed program from another folder with no
# VELLICOR_ROOT: it must find its data root beside its bin/ and miss nothing
# there.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P run_install_test.cmake
# A face missing from the source tree too (npm could not fetch it) may warn
# that it falls back; nothing else may warn.
set(base "$ENV{TMPDIR}")
if(base STREQUAL "")
  set(base /tmp)
endif()
string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
set(prefix ${base}/vellicor_install_${tag})
set(elsewhere ${base}/vellicor_install_${tag}_cwd)
file(MAKE_DIRECTORY ${elsewhere})

macro(fail why)
  file(REMOVE_RECURSE ${prefix} ${elsewhere})
  message(FATAL_ERROR "${why}")
endmacro()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --strip
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed (${status}): ${err}")
endif()

set(data ${prefix}/share/vellicor)
foreach(path bin/vellicor share/vellicor/shaders/procedural_parchment.glsl
             share/vellicor/data/relief_symbols.json share/vellicor/assets/generated/tavern/tavern_room.png
             share/vellicor/assets/generated/main_menu/audio share/vellicor/docs/reference)
  if(NOT EXISTS ${prefix}/${path})
    fail("the install lacks ${path}")
  endif()
endforeach()
set(title_face
    third_party_content/node_modules/@fontsource/cormorant-unicase/files/cormorant-unicase-latin-700-normal.woff)
set(allowed "")
if(EXISTS ${SOURCE_DIR}/${title_face})
  if(NOT EXISTS ${data}/${title_face})
    fail("the install lacks the title face")
  endif()
else()
  set(allowed "font Cormorant Unicase Bold is missing; using DejaVu Sans")
endif()

unset(ENV{VELLICOR_ROOT})
set(ENV{XDG_DATA_HOME} ${elsewhere}/user)
foreach(run "--headless;--frames;3" "verify;procedural_sword_forge_scene")
  execute_process(COMMAND ${prefix}/bin/vellicor ${run} WORKING_DIRECTORY ${elsewhere}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("vellicor ${run}:\n${out}${err}")
  if(NOT status EQUAL 0)
    fail("the installed vellicor ${run} exited with ${status}")
  endif()
  set(said "${out}${err}")
  if(NOT allowed STREQUAL "")
    string(REPLACE "WARNING: ${allowed}" "" said "${said}")
  endif()
  if(said MATCHES "WARNING|ERROR")
    fail("the installed vellicor ${run} warned: something is missing from its data root")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefix} ${elsewhere})
