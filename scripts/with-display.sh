#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, with a window manager (the
# end-to-end tests need one for the close control and for focus), then stops
# both. Usage: scripts/with-display.sh COMMAND [ARGS...]
set -euo pipefail

xvfb="" openbox_pid=""
durdur() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  xvfb="" openbox_pid=""
}
trap durdur EXIT

# The window manager is up once it has named its check window on the root
# window (EWMH); a window mapped before that would not be managed.
wm_hazir() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts Xvfb and openbox and waits until both are up; fails if either is not.
ekrani_baslat() {
  # Xvfb picks a free display itself and reports its number, so that runs
  # started side by side never share one.
  local fifo numara=""
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/tmp/yanitor-xvfb-$$.log 2>&1 &
  xvfb=$!
  read -r -t 20 numara <"$fifo" || true
  rm -f "$fifo"
  [ -n "$numara" ] || { echo "with-display: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":${numara}"
  xdpyinfo >/dev/null 2>&1 || { echo "with-display: no X server on $DISPLAY" >&2; return 1; }

  openbox --sm-disable >/tmp/yanitor-openbox-$$.log 2>&1 &
  openbox_pid=$!
  for _ in $(seq 200); do
    wm_hazir && return 0
    kill -0 "$openbox_pid" 2>/dev/null || break
    sleep 0.05
  done
  wm_hazir || { echo "with-display: the window manager did not start on $DISPLAY" >&2; return 1; }
}

# A display can be lost to another X server starting at the same moment:
# then once more on a fresh one.
for deneme in 1 2 3; do
  ekrani_baslat && break
  durdur
  [ "$deneme" = 3 ] && exit 1
  sleep 1
done

"$@"
