# Holds the engine to knowing no game: its files include only engine headers
# (and system ones), and name none of the game's faces or content folders;
# the game registers those at start-up.
#   cmake -DSOURCE_DIR=<root holding src/> -P check_engine_game_free.cmake
set(game_names_regex "[Rr]ock[Nn]?[Rr]oll|[Cc]ormorant|third_party_content|node_modules|assets/generated|assets/fonts")
set(faults "")
file(GLOB_RECURSE files ${SOURCE_DIR}/src/engine/*.h ${SOURCE_DIR}/src/engine/*.hpp
     ${SOURCE_DIR}/src/engine/*.cpp ${SOURCE_DIR}/src/engine/*.c)
list(SORT files)
list(LENGTH files checked)
foreach(file IN LISTS files)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(line MATCHES "\"([^\"]*)\"")
      set(path "${CMAKE_MATCH_1}")
      if(path MATCHES "/" AND NOT path MATCHES "^engine/")
        string(APPEND faults "  ${rel}: includes \"${path}\"\n")
      endif()
    endif()
  endforeach()
  file(STRINGS ${file} named REGEX "${game_names_regex}")
  foreach(line IN LISTS named)
    string(STRIP "${line}" line)
    string(APPEND faults "  ${rel}: names game content: ${line}\n")
  endforeach()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "the engine knows no game:\n${faults}"
                      "Register game faces and asset names from a game module instead.")
endif()
message("engine: ${checked} files name no game")
