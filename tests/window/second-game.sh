#!/usr/bin/env bash
# Two games on one store, as a player who starts the game twice from the menu meets them: the
# first owns the progress; the second shows its card over the home screen (and still says so
# on stderr). Quit on the card ends the second game with 0 and a line; Play anyway takes the
# card down and the game plays, its progress in memory only (the file keeps the first game's
# bytes). The arrows and Enter reach both buttons too. Screenshots:
# OUTDIR/second-game-card.png, OUTDIR/second-game-ring.png.
#   second-game.sh GAME OUTDIR
# Needs an X display without a window manager ($DISPLAY; run-under-xvfb.sh gives one).
set -uo pipefail
game=${1:?usage: second-game.sh GAME OUTDIR} out=${2:?}
rm -rf "$out" && mkdir -p "$out" || exit 1
export XDG_CONFIG_HOME="$out/config" XDG_STATE_HOME="$out/state"
prefs=$out/prefs
# Level 2 is open and level 1 the last one played: Continue changes the stored level.
printf 'level=1\nmaxlevel=2\n' >"$prefs"
first= pid= win=

fail() {
  echo "second-game: FAILED: $*" >&2
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$first" ] && kill "$first" 2>/dev/null
  exit 1
}

# Waits up to 30 s for the pattern in the file while the process PID lives.
wait_for() {
  local pattern=$1 file=$2 who=$3
  for _ in $(seq 300); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$who" 2>/dev/null || fail "the game ended before '$pattern' in $file: $(cat "$file")"
    sleep 0.1
  done
  fail "no '$pattern' in $file within 30 s"
}

# Where the newest trace block has BUTTON: "X Y".
button_at() {
  awk -v b="$2" '$1 == "frame" { delete at } $1 == "button" && $2 == b { at[b] = $3 " " $4 }
    $1 == "end" { last = at[b] } END { print last }' "$1"
}

# Clicks BUTTON of the second game, from its trace.
click() {
  local at
  at=$(button_at "$1" "$2")
  [ -n "$at" ] || fail "no $2 in the trace's newest block"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $at click 1
}

# Starts a second game with its trace as NAME and waits for its card.
second() {
  "$game" --prefs "$prefs" --trace "$out/$1.trace" 2>"$out/$1.log" &
  pid=$!
  wait_for "first frame shown" "$out/$1.log" "$pid"
  wait_for "button SecondGamePanel/QuitButton" "$out/$1.trace" "$pid"
  grep -q "prefs: $prefs is in use by another running game" "$out/$1.log" ||
    fail "$1: the second game's stderr has no line saying the store is in use"
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n1)
  [ -n "$win" ] || fail "$1: the second game shows no window"
  # Nothing of the home screen can be reached behind the card.
  [ -z "$(button_at "$out/$1.trace" HomePanel/PlayButton)" ] ||
    fail "$1: the home screen's buttons are reachable behind the card"
}

ALSOFT_DRIVERS=null "$game" --prefs "$prefs" 2>"$out/first.log" &
first=$!
wait_for "first frame shown" "$out/first.log" "$first"
grep -q "in use" "$out/first.log" && fail "the first game found its store in use"
export ALSOFT_DRIVERS=null

second quit
xwd -id "$win" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/second-game-card.png" ||
  fail "no screenshot of the card"
click "$out/quit.trace" SecondGamePanel/QuitButton
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "Quit ended the second game with $code: $(cat "$out/quit.log")"
grep -q "quit at the start: another running game keeps the progress" "$out/quit.log" ||
  fail "Quit left no line saying why the game ended"
echo "second-game: Quit on the card: exit 0, $(grep -c . "$out/quit.log") log lines"

# Without a mouse: the first arrow shows the ring on Play anyway, the next moves it to Quit.
second keys
xdotool mousemove --window "$win" 20 20
xdotool key Down
wait_for "keys focus SecondGamePanel/PlayAnywayButton" "$out/keys.trace" "$pid"
xdotool key Down
wait_for "keys focus SecondGamePanel/QuitButton" "$out/keys.trace" "$pid"
xwd -id "$win" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/second-game-ring.png" ||
  fail "no screenshot of the ring on the card"
xdotool key Return
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "Quit by keys ended the second game with $code: $(cat "$out/keys.log")"
grep -q "quit at the start" "$out/keys.log" || fail "Quit by keys left no line"
echo "second-game: Quit by Down, Down, Return: exit 0"

second anyway
before=$(cat "$prefs")
click "$out/anyway.trace" SecondGamePanel/PlayAnywayButton
wait_for "button HomePanel/ContinueButton" "$out/anyway.trace" "$pid"
grep -q "playing on beside another running game" "$out/anyway.log" ||
  fail "Play anyway left no line"
click "$out/anyway.trace" HomePanel/ContinueButton
wait_for "screen Ingame input 1" "$out/anyway.trace" "$pid"
# Well past the store's save delay: a store of its own would have written the new level.
sleep 1.5
kill -TERM "$pid"
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "the game played anyway ended with $code: $(cat "$out/anyway.log")"
[ "$(cat "$prefs")" = "$before" ] || fail "the game played anyway wrote the store: $(cat "$prefs")"
echo "second-game: Play anyway: the level started, the store kept the first game's bytes"

kill -TERM "$first"
wait "$first"
code=$?
first=
[ "$code" -eq 0 ] || fail "the first game ended with $code: $(cat "$out/first.log")"
grep -i "error" "$out/first.log" >&2 && fail "the first game logged an error"
exit 0
