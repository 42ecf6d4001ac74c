#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, with a window manager (the
# end-to-end tests need one for the close control and for focus), then stops
# both. Usage: scripts/with-display.sh COMMAND [ARGS...]
set -euo pipefail

numara=90
while [ -e "/tmp/.X${numara}-lock" ] || [ -e "/tmp/.X11-unix/X${numara}" ]; do numara=$((numara + 1)); done
export DISPLAY=":${numara}"

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/tmp/yanitor-xvfb-$numara.log 2>&1 &
xvfb=$!
openbox_pid=""
temizle() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap temizle EXIT

for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "with-display: Xvfb did not start" >&2; exit 1; }

openbox --sm-disable >/tmp/yanitor-openbox-$numara.log 2>&1 &
openbox_pid=$!
sleep 0.5

"$@"
