#!/usr/bin/env bash
# How a window of each shape shows the game: an upright tablet's window (768x1024, 820x1180)
# is all game, the game fitting its screens to it, and a landscape one (1280x720) shows the
# game between bars. The game runs a few seconds at each size, long enough for the ad strip
# to come in, and its last frame tells: the strip runs along the bottom of the game's view,
# so it reaches the window's lower corners exactly when there are no bars; a bar shows the
# background tone there instead. Screenshots: OUTDIR/WxH.png.
#   fit.sh GAME OUTDIR
# Needs an X display ($DISPLAY; run-under-xvfb.sh gives one) at least 1280x1180.
set -uo pipefail
game=${1:?usage: fit.sh GAME OUTDIR} out=${2:?usage: fit.sh GAME OUTDIR}
rm -rf "$out" && mkdir -p "$out" || exit 1

fail() {
  echo "fit: FAILED: $*" >&2
  exit 1
}

# The colour at (X, Y) of a PNG file, as "R G B".
pixel() {
  pngtopnm "$1" | pamcut -left "$2" -top "$3" -width 1 -height 1 | pnmtoplainpnm |
    awk 'NR > 3 { printf "%s ", $0 } END { print "" }' | awk '{ print $1, $2, $3 }'
}
# The ad strip is dark grey, the background a light cream.
is_strip() { awk -v c="$1" 'BEGIN { split(c, v, " "); exit !(v[1] < 100 && v[2] < 100 && v[3] < 100) }'; }
is_bar() { awk -v c="$1" 'BEGIN { split(c, v, " "); exit !(v[1] > 180 && v[2] > 180 && v[3] > 160) }'; }

for size in 768x1024:fitted 820x1180:fitted 1280x720:bars; do
  wh=${size%%:*} want=${size#*:}
  w=${wh%x*} h=${wh#*x}
  shot="$out/$wh.png"
  "$game" --size "$wh" --frames 180 --prefs "$out/prefs-$wh" --screenshot "$shot" ||
    fail "the game at $wh exited with $?"
  [ -s "$shot" ] || fail "no screenshot at $wh"
  y=$((h - 3))
  left=$(pixel "$shot" 1 "$y") right=$(pixel "$shot" $((w - 2)) "$y")
  middle=$(pixel "$shot" $((w / 2)) "$y")
  echo "fit: $wh: bottom row left ($left), middle ($middle), right ($right)"
  is_strip "$middle" || fail "$wh: no ad strip under the game's view ($middle)"
  if [ "$want" = fitted ]; then
    is_strip "$left" && is_strip "$right" || fail "$wh: bars beside the game ($left | $right)"
  else
    is_bar "$left" && is_bar "$right" || fail "$wh: no bars beside the game ($left | $right)"
  fi
done
echo "fit: every window showed the game as its shape asks; screenshots in $out"
