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
# The window manager is up once it has named its check window on the root
# window (EWMH); a window mapped before that would not be managed.
wm_hazir() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 200); do
  wm_hazir && break
  kill -0 "$openbox_pid" 2>/dev/null || break
  sleep 0.05
done
wm_hazir || { echo "with-display: the window manager did not start" >&2; exit 1; }

"$@"
