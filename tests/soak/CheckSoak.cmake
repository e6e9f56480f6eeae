# Runs `GAME --headless --autoplay --levels LEVELS --seed SEED` with its store in WORK and
# checks its outcome: exit code 0 (a sanitizer report, a leak or the stuck watchdog make it
# non-zero), then the figures line: levels won and lost add up to LEVELS. Prints the
# resident memory at the start, after level 20 and at the end, and the growth from level
# 20 to the end.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(TIMESTAMP started "%s")
execute_process(
  COMMAND "${GAME}" --headless --autoplay --levels ${LEVELS} --seed ${SEED}
    --prefs "${WORK}/prefs"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(TIMESTAMP ended "%s")
math(EXPR seconds "${ended} - ${started}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the soak run ended with ${rc} after ${seconds} s\n${err}\n${out}")
endif()
string(REGEX MATCH "{\"levels_won\"[^\n]*}" figures "${out}")
if(NOT figures)
  message(FATAL_ERROR "the soak run printed no figures line\n${out}")
endif()
string(JSON won GET "${figures}" levels_won)
string(JSON lost GET "${figures}" levels_lost)
math(EXPR played "${won} + ${lost}")
if(NOT played EQUAL LEVELS)
  message(FATAL_ERROR "${played} of ${LEVELS} levels were won or lost\n${figures}")
endif()
string(JSON rssStart GET "${figures}" rss_start_kb)
string(JSON rssSettled GET "${figures}" rss_level20_kb)
string(JSON rssEnd GET "${figures}" rss_end_kb)
set(growth "unknown")
if(rssSettled AND rssEnd)
  # Tenths of a percent, in integers.
  math(EXPR tenths "(${rssEnd} - ${rssSettled}) * 1000 / ${rssSettled}")
  set(sign "")
  if(tenths LESS 0)
    set(sign "-")
    math(EXPR tenths "-${tenths}")
  endif()
  math(EXPR whole "${tenths} / 10")
  math(EXPR tenth "${tenths} % 10")
  set(growth "${sign}${whole}.${tenth} %")
endif()
message("soak: ${won} won, ${lost} lost in ${seconds} s; resident memory ${rssStart} kB at "
  "the start, ${rssSettled} kB after level 20, ${rssEnd} kB at the end (${growth} since "
  "level 20)\n${figures}")
