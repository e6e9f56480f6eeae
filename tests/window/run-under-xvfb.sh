#!/usr/bin/env bash
# Runs a command on an X display (a private Xvfb when $DISPLAY is unset) and fails when
# it exits non-zero or writes "error" to stderr. CRITTER_XVFB_SCREEN (WxH) sizes the private
# display for windows that do not fit the default phone-shaped one. The window's remembered
# size and place go to a scratch config folder, never the user's.
#   run-under-xvfb.sh COMMAND [ARGS...]
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "run-under-xvfb: Xvfb is not installed (scripts/setup installs it)" >&2
    exit 1
  fi
  # -displayfd lets the server pick a free display itself and tells us its number once
  # it accepts clients, so parallel runs never race for the same :N. -noreset: by default
  # the server resets when its last client leaves and drops every client still setting up
  # its connection then, so a helper (xdotool, xprop) coming and going while the game
  # connects would fail the game with "Failed to open display" on a live server.
  Xvfb -displayfd 3 -noreset -screen 0 "${CRITTER_XVFB_SCREEN:-1080x2160}x24" -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "run-under-xvfb: Xvfb did not start:" >&2
      cat "$work/xvfb.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "run-under-xvfb: Xvfb gave no display within 10 s" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
fi

export XDG_CONFIG_HOME="$work/config"
"$@" 2>"$work/stderr"
code=$?
cat "$work/stderr" >&2

if [ "$code" -ne 0 ]; then
  echo "run-under-xvfb: '$1' exited with $code" >&2
  if [ -n "$xvfb_pid" ]; then
    kill -0 "$xvfb_pid" 2>/dev/null || echo "run-under-xvfb: Xvfb ($DISPLAY) had ended" >&2
    [ -s "$work/xvfb.log" ] && sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2
  fi
  exit 1
fi
if grep -qi "error" "$work/stderr"; then
  echo "run-under-xvfb: '$1' wrote an error to stderr" >&2
  exit 1
fi
exit 0
