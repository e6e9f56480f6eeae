#!/usr/bin/env bash
# The real-window end-to-end runs: critter_window_player plays the game in its window through
# X pointer events; this script gives it a sound file for a sound card and checks what the
# game left behind: the prefs file and the sound it produced.
#   real-input.sh win|lose|landscape|keys PLAYER GAME OUTDIR
# win:  level 1 from a fresh prefs file to a win; the music was audible until the player
#       switched it off, the effects after that; the prefs then hold one won level.
# lose: sound and music switched off in the prefs, a level at the shortest time limit (115)
#       lost; not a sample of sound was written, and nothing was won.
# keys: level 1 from a fresh prefs file to a win by key presses alone; the prefs then hold
#       the win, and every screen's ring or cursor was shot.
# landscape: a 1280x720 window: every home button reached by clicks (Rate and More through a
#       stand-in opener that records the pages), level 1 won; the prefs then hold the win.
# Needs an X display ($DISPLAY; run-under-xvfb.sh gives one).
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 win|lose PLAYER GAME OUTDIR" >&2
  exit 2
fi
scenario=$1 player=$2 game=$3 out=$4

for tool in xdotool xwd xwdtopnm pnmtopng sox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "real-input: $tool is not installed (scripts/setup installs it)" >&2
    exit 1
  fi
done

fail() {
  echo "real-input: FAILED: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"

# OpenAL Soft's wave writer stands in for a sound card: it mixes in real time, as a device
# would, and writes what would have been heard.
cat >"$out/alsoft.conf" <<EOF
[general]
drivers=wave
[wave]
file=$out/sound.wav
EOF
export ALSOFT_CONF="$out/alsoft.conf" ALSOFT_DRIVERS=wave

# The stat line NAME of the sound file, optionally of a stretch FROM..TO seconds.
stat_of() {
  local name=$1
  shift
  sox "$out/sound.wav" -n "$@" stat 2>&1 | awk -F: -v n="$name" '$1 ~ n { gsub(/ /, "", $2); print $2 }'
}

# At least this RMS amplitude (about -50 dBFS) counts as sound: far above rounding noise,
# far below what the game's clips give.
floor=0.003
above_floor() { awk -v v="$1" -v f="$floor" 'BEGIN { exit !(v + 0 > f + 0) }'; }

prefs_value() { sed -n "s/^$1=//p" "$out/prefs"; }

case "$scenario" in
  win)
    "$player" win "$out" -- "$game" --prefs "$out/prefs" || fail "the player did not finish"
    echo "prefs after the win:"
    cat "$out/prefs"
    [ "$(prefs_value maxlevel)" = 2 ] || fail "maxlevel is not 2: level 2 was not unlocked"
    [ "$(prefs_value level)" = 1 ] || fail "level is not 1 (the level last started)"
    star=$(prefs_value star1)
    case "$star" in 1 | 2 | 3) ;; *) fail "star1 is '$star', not a rating of 1 to 3" ;; esac
    [ "$(prefs_value sound)" = 1 ] || fail "sound is not on"
    [ "$(prefs_value music)" = 0 ] || fail "music is not off after the music button"
    [ "$(prefs_value type)" = 0 ] || fail "the picture set changed"
    [ -n "$(prefs_value typemove)" ] || fail "the entry animation counter was not stored"
    keys=$(cut -d= -f1 "$out/prefs" | sort | tr '\n' ' ')
    [ "$keys" = "level maxlevel music sound star1 type typemove " ] ||
      fail "unexpected keys in the prefs: $keys"

    for shot in home selection level line pause win; do
      [ -s "$out/$shot.png" ] || fail "no screenshot $shot.png"
    done

    while read -r what from to; do
      rms=$(stat_of "RMS +amplitude" trim "$from" "=$to")
      echo "sound: $what only, $from..$to s: RMS amplitude $rms"
      above_floor "$rms" || fail "silence while the $what played (RMS $rms)"
    done <"$out/sound-segments"
    ;;
  lose)
    printf 'sound=0\nmusic=0\n' >"$out/prefs"
    # A smaller phone: the 100 s of waiting then cost about half the drawing time, which
    # matters on a two-core machine running the rest of the suite beside it.
    "$player" lose "$out" -- "$game" --prefs "$out/prefs" --start-level 115 --size 360x640 ||
      fail "the player did not finish"
    echo "prefs after the loss:"
    cat "$out/prefs"
    [ -z "$(prefs_value star115)" ] || fail "a lost level has a star rating"
    [ "$(prefs_value maxlevel)" != 116 ] || fail "a lost level unlocked the next one"
    [ "$(prefs_value sound)" = 0 ] && [ "$(prefs_value music)" = 0 ] ||
      fail "the switches did not stay off"
    [ -s "$out/lose.png" ] || fail "no screenshot lose.png"

    length=$(stat_of "Length")
    max=$(stat_of "Maximum amplitude")
    echo "sound: sound and music off, $length s written: maximum amplitude $max"
    awk -v l="$length" 'BEGIN { exit !(l + 0 > 60) }' || fail "only $length s of sound written"
    awk -v m="$max" 'BEGIN { exit !(m + 0 == 0) }' || fail "sound with both switches off ($max)"
    ;;
  keys)
    "$player" keys "$out" -- "$game" --prefs "$out/prefs" || fail "the player did not finish"
    [ "$(prefs_value maxlevel)" = 2 ] || fail "maxlevel is not 2: level 1 was not won by keys"
    star=$(prefs_value star1)
    case "$star" in 1 | 2 | 3) ;; *) fail "star1 is '$star', not a rating of 1 to 3" ;; esac
    for shot in home selection level panel pause win; do
      [ -s "$out/keys-$shot.png" ] || fail "no screenshot keys-$shot.png"
    done
    ;;
  landscape)
    # The store pages go to a stand-in opener instead of a browser.
    mkdir -p "$out/bin"
    printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$out" >"$out/bin/xdg-open"
    chmod +x "$out/bin/xdg-open"
    PATH="$out/bin:$PATH" "$player" landscape "$out" -- "$game" --prefs "$out/prefs" \
      --size 1280x720 || fail "the player did not finish"
    echo "pages opened:"
    cat "$out/opened"
    [ "$(wc -l <"$out/opened")" = 2 ] || fail "Rate and More did not open a page each"
    grep -q '^https://' "$out/opened" || fail "the pages opened are not https addresses"
    [ "$(prefs_value maxlevel)" = 2 ] || fail "maxlevel is not 2: level 1 was not won"
    for shot in home level win selection; do
      [ -s "$out/$shot.png" ] || fail "no screenshot $shot.png"
    done
    ;;
  *)
    echo "usage: $0 win|lose|landscape|keys PLAYER GAME OUTDIR" >&2
    exit 2
    ;;
esac
echo "real-input: $scenario run passed; screenshots in $out"
