# Install step: the launcher entry's Exec names the installed program in full when its bin
# folder is not one that every desktop session's PATH holds (a ~/.local or /opt prefix);
# from a standard one the bare name stays, so a package's entry survives a moved program.
# Set before it runs: CRITTER_DESKTOP_DIR and CRITTER_BIN_DIR (relative to the prefix, or
# absolute), CRITTER_DESKTOP_NAME and CRITTER_PROGRAM.
set(CRITTER_ON_EVERY_PATH /usr/bin /usr/games /usr/local/bin /usr/local/games)
foreach(dir DESKTOP_DIR BIN_DIR)
  if(IS_ABSOLUTE "${CRITTER_${dir}}")
    set(${dir} "${CRITTER_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${CRITTER_${dir}}")
  endif()
  cmake_path(NORMAL_PATH ${dir})
  string(REGEX REPLACE "(.)/$" "\\1" ${dir} "${${dir}}")
endforeach()

list(FIND CRITTER_ON_EVERY_PATH "${BIN_DIR}" standard)
if(standard GREATER -1)
  return()
endif()

set(program "${BIN_DIR}/${CRITTER_PROGRAM}")
# A line break or other control character cannot stand in an Exec line at all.
foreach(code RANGE 1 31)
  string(ASCII ${code} control)
  string(FIND "${program}" "${control}" at)
  if(at GREATER -1)
    message(WARNING "launcher entry: ${BIN_DIR} holds a control character; Exec keeps the "
      "bare name ${CRITTER_PROGRAM}, which works only with that folder on PATH")
    return()
  endif()
endforeach()
# The entry's own quoting: a path with a reserved character goes in double quotes, with ",
# `, $ and \ escaped inside them; then each \ is doubled again as the file's string values
# want, and % (a field code) is written %%.
set(exec "${program}")
if(exec MATCHES "[] \t\"'\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

set(entry "$ENV{DESTDIR}${DESKTOP_DIR}/${CRITTER_DESKTOP_NAME}")
file(READ "${entry}" text)
# Plain replacements: a regular expression's replacement would undo the doubled backslashes.
foreach(after "\n" " ")
  string(REPLACE "\nExec=${CRITTER_PROGRAM}${after}" "\nExec=${exec}${after}" text "${text}")
endforeach()
file(WRITE "${entry}" "${text}")
message(STATUS "Launcher entry: Exec=${exec}")
