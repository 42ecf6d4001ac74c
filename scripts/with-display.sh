#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, with a window manager (the
# end-to-end tests need one for the close control and for focus), then stops
# both. Usage: scripts/with-display.sh COMMAND [ARGS...]
set -euo pipefail

# Xvfb picks a free display itself and reports its number, so that runs
# started side by side never share one.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/tmp/yanitor-xvfb-$$.log 2>&1 &
xvfb=$!
numara=""
read -r -t 20 numara <"$fifo" || true
rm -f "$fifo"
[ -n "$numara" ] || { echo "with-display: Xvfb did not start" >&2; kill "$xvfb" 2>/dev/null; exit 1; }
export DISPLAY=":${numara}"
openbox_pid=""
temizle() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap temizle EXIT

xdpyinfo >/dev/null 2>&1 || { echo "with-display: no X server on $DISPLAY" >&2; exit 1; }

openbox --sm-disable >/tmp/yanitor-openbox-$$.log 2>&1 &
openbox_pid=$!
sleep 0.5

"$@"
