# Runs one game screen for 120 offscreen frames on a data root whose files
# were damaged the ways a hand edit or a bad copy can: relief symbol bodies
# that once crashed, hung or exhausted the SVG library, a float WAV past the
# sample range in place of a creak, a PNG with a broken signature in place of
# a start-screen layer. The screen must run to its end, and each damaged file
# may cost at most one warning (the symbol file one a damaged body).
#   cmake -DEXE=... -DSOURCE_DIR=... -DROOT=... -DSCENE=... -P run_bad_content_root.cmake
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT}/data ${ROOT}/assets/generated ${ROOT}/assets/generated/main_menu)

# Everything not damaged is the source tree's own, linked.
foreach(entry shaders docs third_party_content)
  if(EXISTS ${SOURCE_DIR}/${entry})
    file(CREATE_LINK ${SOURCE_DIR}/${entry} ${ROOT}/${entry} SYMBOLIC)
  endif()
endforeach()
file(GLOB generated RELATIVE ${SOURCE_DIR}/assets/generated ${SOURCE_DIR}/assets/generated/*)
foreach(entry ${generated})
  if(NOT entry STREQUAL "main_menu")
    file(CREATE_LINK ${SOURCE_DIR}/assets/generated/${entry} ${ROOT}/assets/generated/${entry}
         SYMBOLIC)
  endif()
endforeach()
set(bad_png far_canyon.png)
set(bad_wav title_rope_tension_creak_01.wav)
foreach(folder layers audio)
  file(MAKE_DIRECTORY ${ROOT}/assets/generated/main_menu/${folder})
  file(GLOB files RELATIVE ${SOURCE_DIR}/assets/generated/main_menu/${folder}
       ${SOURCE_DIR}/assets/generated/main_menu/${folder}/*)
  foreach(f ${files})
    if(NOT f STREQUAL bad_png AND NOT f STREQUAL bad_wav)
      file(CREATE_LINK ${SOURCE_DIR}/assets/generated/main_menu/${folder}/${f}
           ${ROOT}/assets/generated/main_menu/${folder}/${f} SYMBOLIC)
    endif()
  endforeach()
endforeach()
file(COPY_FILE ${SOURCE_DIR}/tests/engine/image/data/png_signature_damaged.png
     ${ROOT}/assets/generated/main_menu/layers/${bad_png})
file(COPY_FILE ${SOURCE_DIR}/tests/engine/audio/data/float64_past_range.wav
     ${ROOT}/assets/generated/main_menu/audio/${bad_wav})

# The relief symbols, their first bodies replaced by the fixture drawings.
file(READ ${SOURCE_DIR}/data/relief_symbols.json symbols)
file(GLOB drawings ${SOURCE_DIR}/tests/engine/image/data/svg/*.svg)
list(SORT drawings)
set(index 0)
foreach(drawing ${drawings})
  file(READ ${drawing} text)
  string(REGEX REPLACE "^.*<svg[^>]*>" "" body "${text}")
  string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" body "${body}")
  # A JSON string: the drawings hold backslashes, quotes and line breaks.
  string(REPLACE "\\" "\\\\" body "${body}")
  string(REPLACE "\"" "\\\"" body "${body}")
  string(REPLACE "\n" "\\n" body "${body}")
  string(JSON id MEMBER "${symbols}" ${index})
  list(APPEND damaged_bodies "relief_symbols.json: ${id} ")
  string(JSON symbols SET "${symbols}" ${id} body "\"${body}\"")
  if(text MATCHES "viewBox=\"([^\"]*)\"")
    string(JSON symbols SET "${symbols}" ${id} view_box "\"${CMAKE_MATCH_1}\"")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${ROOT}/data/relief_symbols.json "${symbols}")

execute_process(COMMAND ${EXE} --data-dir ${ROOT} render screenshot --scene ${SCENE}
                        --out ${ROOT}/screen.png --size 640x360 --frames 120
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
message("${out}")
if(NOT err STREQUAL "")
  message("--- stderr ---\n${err}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCENE} on the damaged data root: exit status ${status}")
endif()
string(REPLACE "\n" ";" lines "${err}")
foreach(name ${damaged_bodies} ${bad_png} ${bad_wav})
  set(count 0)
  foreach(line ${lines})
    string(FIND "${line}" "${name}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count GREATER 1)
    message(FATAL_ERROR "${name} cost ${count} lines on stderr; one warning at most")
  endif()
endforeach()
