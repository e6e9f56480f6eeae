#!/usr/bin/env bash
# The window's mode and size as a desktop player meets them, with real keys (xdotool):
#   geometry  F11 and Alt+Enter take the window fullscreen at the monitor's own size and
#             back to where and as large as it was; --fullscreen starts there; a window
#             sized below the smallest usable size is sized back up; the size and place a
#             run ends with are where the next run opens, unless the file is damaged or
#             the place is on no monitor now, which opens the default window instead.
#   scale     on a desktop at 200 % (Xft.dpi 192) the default window opens twice as large,
#             drawn at the full resolution.
#   veil      in a landscape window the pause card's shade darkens the bars as much as the
#             game's own background under it.
# Screenshots: OUTDIR/*.png.
#   geometry.sh MODE GAME OUTDIR
# Needs an X display without a window manager ($DISPLAY; run-under-xvfb.sh gives one):
# geometry and veil at least 1920x1080, scale at least 1080x1920.
set -uo pipefail
mode=${1:?usage: geometry.sh MODE GAME OUTDIR} game=${2:?} out=${3:?}
rm -rf "$out" && mkdir -p "$out" || exit 1
export XDG_CONFIG_HOME="$out/config"
kept="$XDG_CONFIG_HOME/critter-link/window"
pid= win= run=0

fail() {
  echo "geometry: FAILED: $*" >&2
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}

# Starts the game (ARGS...) and waits for its first frame and its window.
launch() {
  run=$((run + 1))
  log="$out/run$run.log"
  "$game" --prefs "$out/prefs" "$@" 2>"$log" &
  pid=$!
  for _ in $(seq 300); do
    grep -q "first frame shown" "$log" && break
    kill -0 "$pid" 2>/dev/null || fail "run $run ended before its first frame: $(cat "$log")"
    sleep 0.1
  done
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n1)
  [ -n "$win" ] || fail "run $run shows no window"
  # Keys go to the window under the pointer on a display without a window manager.
  xdotool mousemove --window "$win" 20 20
}

# Ends the run as a desktop session does (SIGTERM), which keeps the window's geometry.
finish() {
  kill -TERM "$pid"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "run $run exited with $code: $(cat "$log")"
  grep -i "error" "$log" >&2 && fail "run $run logged an error"
  return 0
}

# The window as the X server has it: "WxH+X+Y".
geometry() {
  local WIDTH HEIGHT X Y
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

# Waits up to 5 s for the window to become WANT (WxH+X+Y) after WHAT.
expect() {
  local want=$1 what=$2 now=
  for _ in $(seq 50); do
    now=$(geometry)
    [ "$now" = "$want" ] && { echo "geometry: $what: $now"; return 0; }
    sleep 0.1
  done
  fail "$what: the window is $now, not $want"
}

shot() { xwd -id "$win" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png" || fail "no screenshot $1"; }

# The colour at (X, Y) of a PNG file, as "R G B".
pixel() {
  pngtopnm "$1" | pamcut -left "$2" -top "$3" -width 1 -height 1 | pnmtoplainpnm |
    awk 'NR > 3 { printf "%s ", $0 } END { print "" }' | awk '{ print $1, $2, $3 }'
}

# Screenshots NAME until the game has drawn its bars in the new size: the background tone,
# light cream, at (X, Y) (a window not yet redrawn shows black there); up to 5 s.
shot_bars() {
  local c=
  for _ in $(seq 25); do
    shot "$1"
    c=$(pixel "$out/$1.png" "$2" "$3")
    awk -v c="$c" 'BEGIN { split(c, v, " "); exit !(v[1] > 180 && v[2] > 180 && v[3] > 160) }' &&
      return 0
    sleep 0.2
  done
  fail "$1: no bar drawn at $2,$3 ($c)"
}

case "$mode" in
geometry)
  launch --start-level 1
  expect 540x960+0+0 "the first window"
  xdotool windowmove "$win" 300 40
  expect 540x960+300+40 "moved"
  xdotool key F11
  expect 1920x1080+0+0 "F11"
  # Drawn at the whole monitor's size: the game's view between bars reaching its edges.
  shot_bars fullscreen-1920x1080 1900 540
  shot_bars fullscreen-1920x1080 20 540
  xdotool key Escape
  sleep 0.5
  expect 1920x1080+0+0 "Escape in fullscreen (the back key: it pauses, it does not leave)"
  xdotool key alt+Return
  expect 540x960+300+40 "Alt+Enter"
  xdotool key alt+KP_Enter
  expect 1920x1080+0+0 "Alt+Enter on the keypad"
  xdotool key F11
  expect 540x960+300+40 "F11 again"
  xdotool windowsize "$win" 200 150
  expect 360x472+300+40 "sized to 200x150"
  xdotool windowsize "$win" 600 800
  expect 600x800+300+40 "sized to 600x800"
  finish
  grep -qx "fullscreen 0" "$kept" || fail "the kept file does not say windowed: $(cat "$kept")"
  ls "$XDG_CONFIG_HOME/critter-link" | grep -v '^window$' && fail "a temporary file was left"

  launch
  expect 600x800+300+40 "the next run, as the last one was left"
  xdotool key F11
  expect 1920x1080+0+0 "F11"
  finish
  launch
  expect 1920x1080+0+0 "a run after one that ended fullscreen"
  xdotool key F11
  expect 600x800+300+40 "F11, back to the window before fullscreen"
  finish

  printf 'critter-link window 1\nx 2000\ny 40\nwidth 600\nheight 800\nfullscreen 0\n' >"$kept"
  launch
  expect 540x960+0+0 "a kept place on no monitor"
  grep -q "fits no connected monitor" "$log" || fail "no line said why the kept place was not used"
  finish

  printf 'critter-link window 1\nx 10\ny 10\nwidth 600\nheight 800\nfullscreen 1\nfullscreen 1\n' >"$kept"
  launch
  expect 540x960+0+0 "a damaged kept file"
  [ "$(grep -c "remembered size and place not used" "$log")" -eq 1 ] ||
    fail "a damaged file did not give exactly one line"
  finish

  rm -f "$kept"
  launch --fullscreen
  expect 1920x1080+0+0 "--fullscreen"
  xdotool key F11
  expect 540x960+0+0 "F11 from a run started fullscreen"
  finish
  ;;
scale)
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192" ||
    fail "cannot set the display's scale"
  launch
  expect 1080x1920+0+0 "the first window at 200 %"
  grep -q "window 1080x1920," "$log" || fail "the game did not open at 1080x1920: $(cat "$log")"
  shot scale-200
  finish
  ;;
veil)
  launch --size 1280x720 --start-level 1
  expect 1280x720+0+0 "a landscape window"
  shot veil-level
  before=$(pixel "$out/veil-level.png" 100 360)
  # The back key pauses once the level is in play; until then it is pressed again.
  for _ in $(seq 20); do
    xdotool key Escape
    sleep 1
    shot veil-pause
    [ "$(pixel "$out/veil-pause.png" 100 360)" != "$before" ] && break
  done
  # The pause comes in through the screen fade; the shot is taken once that is over.
  sleep 1
  shot veil-pause
  # The left bar, and the game's own background beside the card (left of it, below the
  # timer bar), both under the shade.
  bar=$(pixel "$out/veil-pause.png" 100 360) view=$(pixel "$out/veil-pause.png" 380 360)
  echo "geometry: veil: bar $before in play, bar $bar and background $view paused"
  awk -v a="$bar" -v b="$view" -v c="$before" 'BEGIN {
    split(a, p, " "); split(b, q, " "); split(c, r, " ");
    for (i = 1; i <= 3; ++i) {
      d = p[i] - q[i]; if (d < 0) d = -d;
      if (d > 3 || p[i] > r[i] - 60) exit 1;
    }
  }' || fail "the bar ($bar) is not shaded as the background beside the card ($view)"
  finish
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "geometry: $mode: every check held; screenshots in $out"
