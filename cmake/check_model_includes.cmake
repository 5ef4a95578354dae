# Holds the model folders to their ladder rung: of the engine they include
# only the core (and the CPU image where a model makes pictures); of the game
# only other models, never a screen, scene or app code, and no platform
# library. Which model may use which is the ladder check's
# (check_ladder_includes.cmake), read from src/CMakeLists.txt.
#   cmake -DSOURCE_DIR=<root holding src/> -P check_model_includes.cmake
# Folders not yet written are listed too, so they are held from their first file.
set(model_folders combat casting forge map dungeon rules dice liquid time economy guild)
set(allowed_prefixes engine/core/ engine/image/)
foreach(folder IN LISTS model_folders)
  list(APPEND allowed_prefixes ${folder}/)
endforeach()
# System headers that would pull a platform, GPU or font library into a model.
set(denied_system_regex "^(SDL|epoxy/|GL/|EGL/|ft2build|freetype|AL/)")

set(faults "")
set(checked 0)
foreach(folder IN LISTS model_folders)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${folder})
    continue()
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.hpp
       ${SOURCE_DIR}/src/${folder}/*.cpp ${SOURCE_DIR}/src/${folder}/*.c)
  list(SORT files)
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(path "${CMAKE_MATCH_1}")
        set(ok FALSE)
        if(NOT path MATCHES "/")
          set(ok TRUE)  # a neighbour in the same folder
        endif()
        foreach(prefix IN LISTS allowed_prefixes)
          string(FIND "${path}" "${prefix}" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endforeach()
        if(path MATCHES "\\.\\.")
          set(ok FALSE)
        endif()
        if(NOT ok)
          string(APPEND faults "  ${rel}: includes \"${path}\"\n")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        set(path "${CMAKE_MATCH_1}")
        if(path MATCHES "${denied_system_regex}")
          string(APPEND faults "  ${rel}: includes <${path}>\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "model folders include only engine/core, engine/image and other models:\n${faults}"
                      "Move what needs more of the engine into the folder's _ui sibling.")
endif()
message("model includes: ${checked} files hold")
