#!/usr/bin/env bash
# A window run whose --trace or --screenshot goes to a full disk (/dev/full, which takes
# nothing, for root as for anyone): the game must say so in an error line naming the file
# and exit non-zero, never 0 with the file missing, nor by a signal.
#   full-disk.sh GAME OUTDIR
# Needs an X display ($DISPLAY; run-under-xvfb.sh gives one).
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 GAME OUTDIR" >&2
  exit 2
fi
game=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
failed=0
for option in --trace --screenshot; do
  "$game" --frames 3 --prefs "$out/prefs" "$option" /dev/full 2>"$out/stderr$option"
  code=$?
  if [ "$code" -eq 0 ] || [ "$code" -gt 128 ]; then
    cat "$out/stderr$option" >&2
    echo "full-disk: $option /dev/full exited with $code" >&2
    failed=1
  elif ! grep -q "^critter-link error: .*cannot .*/dev/full: No space left on device" \
      "$out/stderr$option"; then
    cat "$out/stderr$option" >&2
    echo "full-disk: $option /dev/full gave no error line naming the file" >&2
    failed=1
  else
    echo "full-disk: $option /dev/full: exit $code, $(grep -c '^critter-link error' "$out/stderr$option") error line(s)"
  fi
done
exit "$failed"
