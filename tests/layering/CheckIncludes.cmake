# The include rules between the layers, checked over the source tree:
#   cmake -DSOURCE_DIR=<repo> -P CheckIncludes.cmake
# The engine (engine/) includes nothing of the game and no backend, nor the window, GL and
# sound libraries behind one; a backend (platform/<backend>/) includes the engine and its
# own backend folder only; the game never includes a backend. Inside the engine each room
# stands on the rooms of lower levels and includes only those (and itself):
#   5  run
#   4  ui
#   3  render  audio  store  text
#   2  scene   assets
#   1  services
#   0  tasks
# Rooms of one level do not know each other. Each offending line is listed; any fails the
# check, as does a folder of engine/ or platform/ that the rules do not name.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(ENGINE_ROOMS tasks services scene assets render audio store text ui run)
set(ENGINE_LEVELS 0 1 2 2 3 3 3 3 4 5)
set(BACKENDS gl web headless)
# The browser's window is the GL backend on the page: it takes the page's canvas and pointer.
set(BACKEND_ALSO_gl web)

set(GAME_FOLDERS board level presentation flow widgets scene)
set(GAME_INCLUDE "^(board|level|presentation|flow|widgets|scene|app)/")
set(BACKEND_INCLUDE "^(platform/|GLFW/|GLES[0-9]*/|AL/)")

set(faults "")

# The include paths of `file` (relative to SOURCE_DIR), quoted and angled alike.
function(includes_of file out)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(headers "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header
      "${line}")
    list(APPEND headers "${header}")
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Appends to `faults` every include of the files matching `globs` (`walk`: GLOB, or
# GLOB_RECURSE for the folders beneath too) that matches `pattern` and not `allowed` (a
# pattern too; empty allows nothing).
function(check_includes walk globs pattern allowed rule)
  set(found "")
  file(${walk} files RELATIVE ${SOURCE_DIR} ${globs})
  foreach(file IN LISTS files)
    includes_of(${file} headers)
    foreach(header IN LISTS headers)
      if(header MATCHES "${pattern}" AND NOT (allowed AND header MATCHES "${allowed}"))
        list(APPEND found "${file}: includes ${header} (${rule})")
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} ${found} PARENT_SCOPE)
endfunction()

# Appends to `faults` the folders (and loose files) directly under `top` that `known` does
# not name: the engine's rooms, the backends.
function(check_folders top known)
  list(JOIN known ", " names)
  set(found "")
  file(GLOB entries RELATIVE ${SOURCE_DIR}/${top} ${SOURCE_DIR}/${top}/*)
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/${top}/${entry} OR NOT entry IN_LIST known)
      list(APPEND found "${top}/${entry}: ${top}/ holds only ${names}")
    endif()
  endforeach()
  set(faults ${faults} ${found} PARENT_SCOPE)
endfunction()

# --- the engine -------------------------------------------------------------
set(engine_globs ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp)
check_includes(GLOB_RECURSE "${engine_globs}" "${GAME_INCLUDE}" ""
  "the engine includes nothing of the game")
check_includes(GLOB_RECURSE "${engine_globs}" "${BACKEND_INCLUDE}" ""
  "the engine includes no backend")
check_folders(engine "${ENGINE_ROOMS}")

foreach(room level IN ZIP_LISTS ENGINE_ROOMS ENGINE_LEVELS)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/engine/${room}/*.h ${SOURCE_DIR}/engine/${room}/*.cpp)
  foreach(file IN LISTS files)
    includes_of(${file} headers)
    foreach(header IN LISTS headers)
      if(NOT header MATCHES "^engine/([^/]+)/")
        continue()
      endif()
      set(other ${CMAKE_MATCH_1})
      list(FIND ENGINE_ROOMS ${other} index)
      if(index LESS 0)
        list(APPEND faults "${file}: includes ${header} (engine/${other} is not a room)")
        continue()
      endif()
      list(GET ENGINE_LEVELS ${index} other_level)
      if(NOT other STREQUAL room AND NOT other_level LESS level)
        string(CONCAT fault "${file}: includes ${header} (a room includes only rooms below "
          "it: ${room} is on level ${level}, ${other} on level ${other_level})")
        list(APPEND faults "${fault}")
      endif()
    endforeach()
  endforeach()
endforeach()

# --- the backends -----------------------------------------------------------
check_folders(platform "${BACKENDS}")
foreach(backend IN LISTS BACKENDS)
  set(own "^platform/(${backend}")
  foreach(also IN LISTS BACKEND_ALSO_${backend})
    string(APPEND own "|${also}")
  endforeach()
  string(APPEND own ")/")
  set(globs ${SOURCE_DIR}/platform/${backend}/*.h ${SOURCE_DIR}/platform/${backend}/*.cpp)
  check_includes(GLOB_RECURSE "${globs}" "${GAME_INCLUDE}" ""
    "a backend includes nothing of the game")
  check_includes(GLOB_RECURSE "${globs}" "^platform/" "${own}"
    "a backend includes the engine and its own backend only")
endforeach()

# --- the game ---------------------------------------------------------------
set(game_globs "")
foreach(folder IN LISTS GAME_FOLDERS)
  list(APPEND game_globs ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
check_includes(GLOB_RECURSE "${game_globs}" "${BACKEND_INCLUDE}" ""
  "game code includes no backend")

list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${count} fault(s) across the layers:\n  ${text}")
endif()
message(STATUS "layering: every include keeps to its layer")
