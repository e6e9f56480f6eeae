# The include rules between the layers, checked over the source tree:
#   cmake -DSOURCE_DIR=<repo> -P CheckIncludes.cmake
# The engine (platform/) includes nothing of the game; the game never includes a backend
# or the window, GL and sound libraries behind one; the engine core (platform/ without its
# backend folders) includes no backend. Each offending line is listed; any fails the check.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(GAME_FOLDERS board level presentation flow widgets scene)
set(GAME_INCLUDE "^(board|level|presentation|flow|widgets|scene|app)/")
set(BACKEND_INCLUDE "^(platform/(gl|web|headless)/|GLFW/|GLES[0-9]*/|AL/)")

set(faults "")

# Appends to `faults` every include of the files matching `globs` (`walk`: GLOB, or
# GLOB_RECURSE for the folders beneath too) that matches `pattern`.
function(check_includes walk globs pattern rule)
  set(found "")
  file(${walk} files RELATIVE ${SOURCE_DIR} ${globs})
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header
        "${line}")
      if(header MATCHES "${pattern}")
        list(APPEND found "${file}: includes ${header} (${rule})")
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} ${found} PARENT_SCOPE)
endfunction()

check_includes(GLOB_RECURSE "${SOURCE_DIR}/platform/*.h;${SOURCE_DIR}/platform/*.cpp" "${GAME_INCLUDE}"
  "the engine includes nothing of the game")
set(game_globs "")
foreach(folder IN LISTS GAME_FOLDERS)
  list(APPEND game_globs ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
check_includes(GLOB_RECURSE "${game_globs}" "${BACKEND_INCLUDE}" "game code includes no backend")

# The core is platform/'s own files, its backend folders left out.
check_includes(GLOB "${SOURCE_DIR}/platform/*.h;${SOURCE_DIR}/platform/*.cpp" "${BACKEND_INCLUDE}"
  "the engine core includes no backend")

list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${count} include(s) across the layers:\n  ${text}")
endif()
message(STATUS "layering: every include keeps to its layer")
