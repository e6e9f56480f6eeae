#!/usr/bin/env bash
# Feeds fuzzer inputs to the game itself as one of its real assets, in a copy of the asset
# folder, and tallies how each run ended: the exit code, or the signal that stopped it, and
# how many error lines it wrote. Every input must end in exit 3 with one error line, or
# exit 0 with none where it happens to be a usable file.
#   fuzz/replay-in-game.sh [--window] GAME ASSETS ASSET INPUT_DIR...
# ASSET is the file replaced, relative to ASSETS (sounds/SoundClick.ogg,
# font/Quicksand-Bold.ttf, ui/glyph-back.png). Headless runs of 5 frames; with --window the
# window build draws 5 frames instead, on $DISPLAY or else on one private Xvfb display
# (tests/window/run-under-xvfb.sh). Runs four at a time; CRITTER_REPLAY_JOBS sets another
# number. The odd runs are listed by input.
set -uo pipefail

window=0
if [ "${1:-}" = --window ]; then
  if [ -z "${DISPLAY:-}" ]; then
    exec "$(dirname "$0")/../tests/window/run-under-xvfb.sh" "$0" "$@"
  fi
  window=1
  shift
fi
if [ $# -lt 4 ]; then
  sed -n '2,12p' "$0" >&2
  exit 2
fi
game=$(realpath "$1") assets=$(realpath "$2") asset=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: the input copied over the asset in a folder of its own, then the game started on
# it; prints "<exit or signal> <error lines> <input>".
replay() {
  local input=$1 dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  cp -r "$assets" "$dir/assets"
  cp "$input" "$dir/assets/$asset"
  local cmd=("$game" --frames 5 --assets "$dir/assets" --prefs "$dir/prefs")
  [ "$window" = 1 ] || cmd+=(--headless)
  # The braces keep the shell's own note of a crash out of the tally's output.
  { ALSOFT_DRIVERS=null "${cmd[@]}" >"$dir/out" 2>"$dir/err"; } 2>/dev/null
  local code=$? how
  if [ $code -gt 128 ] && [ $code -lt 160 ]; then
    how="signal-$(kill -l $((code - 128)))"
  else
    how="exit-$code"
  fi
  echo "$how $(grep -c 'error' "$dir/err") $input"
  rm -rf "$dir"
}
export -f replay
export game assets asset window work

find "$@" -maxdepth 1 -type f -print0 |
  xargs -0 -n 1 -P "${CRITTER_REPLAY_JOBS:-4}" bash -c 'replay "$1"' _ >"$work/results"
echo "inputs: $(wc -l <"$work/results")"
awk '{ print $1 ", " $2 " error lines" }' "$work/results" | sort | uniq -c
awk '!(($1 == "exit-3" && $2 == 1) || ($1 == "exit-0" && $2 == 0)) { print "odd: " $0 }' \
  "$work/results"
