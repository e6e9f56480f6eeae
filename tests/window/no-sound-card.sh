#!/usr/bin/env bash
# A window run without a sound card, from the sound libraries' point of view: OpenAL Soft
# made to use ALSA, ALSA given no devices at all, and OpenAL Soft's own config file
# damaged. The game must say it runs silent in its one line, with nothing of the
# libraries' own logging around it.
#   no-sound-card.sh GAME OUTDIR
# Needs an X display ($DISPLAY; run-under-xvfb.sh gives one).
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 GAME OUTDIR" >&2
  exit 2
fi
game=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
: >"$out/no-devices.conf"
# Bytes that are no config at all, the way a stray file in the config's place reads.
head -c 4096 "$game" >"$out/damaged.conf"

env -u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$out/no-devices.conf" \
  ALSOFT_CONF="$out/damaged.conf" "$game" --frames 3 --prefs "$out/prefs" 2>"$out/stderr"
code=$?
if [ "$code" -ne 0 ]; then
  cat "$out/stderr" >&2
  echo "no-sound-card: the game exited with $code" >&2
  exit 1
fi
if ! grep -qx "critter-link info: no sound device; running silent" "$out/stderr"; then
  cat "$out/stderr" >&2
  echo "no-sound-card: the game did not say it runs silent" >&2
  exit 1
fi
if grep -av "^critter-link " "$out/stderr" >"$out/foreign"; then
  echo "no-sound-card: lines the game did not write:" >&2
  cat -v "$out/foreign" >&2
  exit 1
fi
echo "no-sound-card: one line, 'no sound device; running silent', and nothing else"
