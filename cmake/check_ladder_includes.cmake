# Holds every source folder to its rung of the ladder that src/CMakeLists.txt
# writes: a file may include its own folder's headers and those of the
# libraries its folder uses, directly or through them, and nothing else. One
# include path serves all of src, so without this scan the build would take
# forge from casting or combat from rules, or one screen from another.
#   cmake -DSOURCE_DIR=<root holding src/> -P check_ladder_includes.cmake
# Reads each vellicor_module(NAME n DIR d DEPS ...) call of
# SOURCE_DIR/src/CMakeLists.txt; an include names a library by the longest
# DIR its path starts under. Paths outside every folder (system and package
# headers) are not this scan's business; a file in no library is skipped.
cmake_minimum_required(VERSION 3.20)
file(READ ${SOURCE_DIR}/src/CMakeLists.txt ladder_text)
string(REGEX REPLACE "#[^\n]*" "" ladder_text "${ladder_text}")
string(REGEX MATCHALL "vellicor_module\\([^)]*\\)" calls "${ladder_text}")

set(modules "")
foreach(call IN LISTS calls)
  string(REGEX REPLACE "^vellicor_module\\(|\\)$" "" call "${call}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" words "${call}")
  set(section "")
  set(name "")
  set(dir "")
  set(deps "")
  foreach(word IN LISTS words)
    if(word MATCHES "^(NAME|DIR|DEPS|PUBLIC_LIBS)$")
      set(section ${word})
    elseif(section STREQUAL "NAME")
      set(name ${word})
    elseif(section STREQUAL "DIR")
      string(REGEX REPLACE "^src/" "" dir "${word}")
    elseif(section STREQUAL "DEPS")
      list(APPEND deps ${word})
    endif()
  endforeach()
  list(APPEND modules ${name})
  set(dir_${name} ${dir})
  set(deps_${name} ${deps})
endforeach()

set(faults "")
# What each library may reach: its own DEPS and theirs, to the bottom.
foreach(name IN LISTS modules)
  set(reach ${deps_${name}})
  set(queue ${deps_${name}})
  while(queue)
    list(POP_FRONT queue next)
    foreach(dep IN LISTS deps_${next})
      if(NOT dep IN_LIST reach)
        list(APPEND reach ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(reach_${name} ${reach})
endforeach()

# The rungs the ladder file itself must keep, so that widening a DEPS line
# cannot quietly open a way the ladder keeps shut: "library regex" -> "what it
# never reaches". A library reaching itself is a circle.
set(models "dice|rules|combat|liquid|casting|forge|map|dungeon|time|economy|guild")
set(screens "casting_ui|combat_ui|forge_ui|map_ui|dungeon_ui|guild_ui|time_ui|menu|tavern|guild_hall|experiments")
set(above_models "${screens}|parchment_widgets|game_assets|dev_galleries|scenes|verify|app_.*")
set(never_rules
    "^engine_=^(${models}|${above_models})$"
    "^(${models})$=^(engine_(scene|input|canvas|render|ui|audio|three_d|nav|platform)|${above_models})$"
    "^(dice|liquid|casting)$=^forge$"
    "^(dice|rules)$=^combat$"
    "^dice$=^rules$"
    # The shared widgets and the galleries stand below every screen.
    "^(parchment_widgets|dev_galleries)$=^(${screens}|dev_galleries|scenes|verify|app_.*)$"
    # Everything stands below the scene list, and that below the command line.
    "^(${screens}|parchment_widgets|game_assets)$=^(scenes|verify|app_.*|dev_galleries)$"
    "^scenes$=^app_.*$"
    # One area's screens open another's by its scene path; the world clock's
    # node (time_ui) is the one every screen may read.
    "^(casting|combat|forge|map|dungeon|guild)_ui$=^(casting|combat|forge|map|dungeon|guild)_ui$")
foreach(name IN LISTS modules)
  if(name IN_LIST reach_${name})
    string(APPEND faults "  src/CMakeLists.txt: ${name} reaches itself through its DEPS\n")
  endif()
  foreach(rule IN LISTS never_rules)
    string(REGEX REPLACE "=.*" "" rung "${rule}")
    string(REGEX REPLACE "^[^=]*=" "" closed "${rule}")
    if(name MATCHES "${rung}")
      foreach(dep IN LISTS reach_${name})
        if(dep MATCHES "${closed}")
          string(APPEND faults "  src/CMakeLists.txt: ${name} uses ${dep}, which the ladder never lets it\n")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

# The library whose folder holds a path under src/ (empty when none does).
function(owner_of path out)
  set(best "")
  set(best_length 0)
  foreach(name IN LISTS modules)
    set(dir "${dir_${name}}/")
    string(LENGTH "${dir}" length)
    string(FIND "${path}" "${dir}" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${name})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(checked 0)
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.hpp ${SOURCE_DIR}/src/*.cpp
     ${SOURCE_DIR}/src/*.c)
list(SORT files)
foreach(file IN LISTS files)
  file(RELATIVE_PATH rel ${SOURCE_DIR}/src ${file})
  owner_of("${rel}" from)
  if(from STREQUAL "")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"([^\"]*)\"")
      continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(NOT path MATCHES "/")
      continue()  # a neighbour in the same folder
    endif()
    if(path MATCHES "\\.\\.")
      string(APPEND faults "  ${rel}: includes \"${path}\" (a relative climb hides the folder)\n")
      continue()
    endif()
    owner_of("${path}" to)
    if(to STREQUAL "" OR to STREQUAL from OR to IN_LIST reach_${from})
      continue()
    endif()
    string(APPEND faults "  ${rel}: includes \"${path}\" (${from} does not use ${to})\n")
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "a folder includes only what its library uses in src/CMakeLists.txt:\n${faults}"
                      "Move the code down the ladder, hand it an interface, or open the other screen by its scene path.")
endif()
message("ladder includes: ${checked} files hold")
