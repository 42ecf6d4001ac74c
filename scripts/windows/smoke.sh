#!/usr/bin/env bash
# Smoke test of the zip as a user gets it, on the current X display: unzipped
# under C: of a Wine prefix that has no Z: drive (so nothing of the Linux file
# system is reachable), started from its folder. The window must come up
# titled "Yanitor v2", write the initial veritabani.json with CRLF line
# breaks, teach one pair while another process holds the file open (the
# rename waits for it), and end with status 0 when the window is closed.
# Started without its lib/ folder, it shows the system's error dialog and
# ends with status 1.
#   scripts/windows/smoke.sh ZIP TEMPLATE_PREFIX PREFIX HOLDER_EXE
# PREFIX is made anew as a copy of the Wine prefix TEMPLATE_PREFIX; HOLDER_EXE
# is the test build's dosya_tutucu.exe.
set -euo pipefail
wine_sh="$(cd "$(dirname "$0")" && pwd)/wine.sh"
zip_yolu=$(realpath "$1")
sablon=$(realpath "$2")
onek=$(realpath -m "$3")
tutucu=$(realpath "$4")

hata() { echo "FAIL (windows smoke): $*" >&2; exit 1; }
# Polls the command "$@" until it succeeds, for up to 20 seconds.
bekle() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
etkin_mi() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
gorunen() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
var_mi() { [ -n "$(gorunen "$1")" ]; }

"$wine_sh" "$sablon" --kill 2>/dev/null || true
sleep 0.5
rm -rf "$onek"
cp -a "$sablon" "$onek"
# No way out of C:: no Z: drive, and the user folders that Wine links to the
# Linux home become plain folders.
rm -f "$onek/dosdevices/z:"
find "$onek/drive_c/users" -maxdepth 3 -type l | while read -r bag; do rm "$bag" && mkdir "$bag"; done
[ "$(ls "$onek/dosdevices" | grep -v '^com' | tr '\n' ' ')" = "c: " ] || hata "drives left: $(ls "$onek/dosdevices")"
unzip -q "$zip_yolu" -d "$onek/drive_c"
[ -f "$onek/drive_c/Yanitor/yanitor.exe" ] || hata "no Yanitor/yanitor.exe in the zip"

pid=""
basarili=""
# A failed run leaves the prefix and yanitor.log for a look; a passed one
# frees its space.
temizle() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  "$wine_sh" "$onek" --kill 2>/dev/null || true
  if [ -n "$basarili" ]; then sleep 0.5; rm -rf "$onek"; fi
}
trap temizle EXIT

# Started from its own folder, as a double-click does; no Tcl/Tk path given.
(cd "$onek/drive_c/Yanitor" && exec env -u TCL_LIBRARY -u TK_LIBRARY "$wine_sh" "$onek" 'C:\Yanitor\yanitor.exe') \
  >"$onek/yanitor.log" 2>&1 &
pid=$!
w=""
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  w=$(xdotool search --onlyvisible --name '^Yanitor v2$' 2>/dev/null | head -1) && [ -n "$w" ] && break
  sleep 0.2
done
[ -n "$w" ] || hata "no window titled 'Yanitor v2' ($(cat "$onek/yanitor.log"))"

dosya="$onek/drive_c/Yanitor/veritabani.json"
for _ in $(seq 50); do [ -s "$dosya" ] && break; sleep 0.1; done
[ "$(od -An -c "$dosya" | tr -s ' \n' ' ')" = "$(printf '{\r\n  "sorular": []\r\n}' | od -An -c | tr -s ' \n' ' ')" ] \
  || hata "initial veritabani.json: $(od -c "$dosya" 2>&1 | head -5)"

# Teaching one pair while another process holds veritabani.json open: the
# answer is typed, the holder takes the file, and the answer is confirmed.
cp "$tutucu" "$onek/drive_c/dosya_tutucu.exe"
xdotool windowactivate --sync "$w"
bekle etkin_mi "$w" || hata "the main window does not take the focus"
# Tab from no focus goes to the entry, the first widget that takes it.
xdotool key Tab
xdotool type --delay 30 -- "merhaba"
xdotool key Return
bekle var_mi 'retme' || hata "no teaching dialog"
d=$(gorunen 'retme')
bekle etkin_mi "$d" || hata "the teaching dialog does not take the focus"
xdotool type --delay 30 -- "selam"
"$wine_sh" "$onek" 'C:\dosya_tutucu.exe' 'C:\Yanitor\veritabani.json' 1200 >/dev/null 2>&1 &
tutan=$!
bekle test -e "$dosya.tutuluyor" || hata "the holder did not take the file"
xdotool key Return
wait "$tutan" || hata "the holder failed"
bekle grep -q '"cevap": "selam"' "$dosya" || hata "the pair was not stored: $(cat "$dosya")"
var_mi 'Hata' && hata "an error was shown"
[ -z "$(ls "$onek/drive_c/Yanitor" | grep 'tmp-')" ] || hata "a temporary file was left"

# The window manager's close control.
wmctrl -i -c "$w"
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && hata "still running after the window was closed"
durum=0
wait "$pid" || durum=$?
pid=""
[ "$durum" = 0 ] || hata "exit status $durum ($(cat "$onek/yanitor.log"))"
[ -e "$onek/dosdevices/z:" ] && hata "Wine made a Z: drive again"

# Without its lib/ folder (started from inside the zip, say) Tcl cannot
# start: the system's message box says so.
mkdir -p "$onek/drive_c/Eksik"
cp "$onek/drive_c/Yanitor/yanitor.exe" "$onek/drive_c/Eksik/"
(cd "$onek/drive_c/Eksik" && exec env -u TCL_LIBRARY -u TK_LIBRARY "$wine_sh" "$onek" 'C:\Eksik\yanitor.exe') \
  >"$onek/eksik.log" 2>&1 &
pid=$!
bekle var_mi '^Yanitor v2: Hata$' || hata "no error message box without lib/ ($(cat "$onek/eksik.log"))"
xdotool windowactivate --sync "$(gorunen '^Yanitor v2: Hata$')"
xdotool key Return
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && hata "still running after the message box was closed"
durum=0
wait "$pid" || durum=$?
pid=""
[ "$durum" = 1 ] || hata "exit status $durum without lib/, expected 1"
[ -e "$onek/drive_c/Eksik/veritabani.json" ] && hata "a knowledge base was made without Tcl"
basarili=1
echo "ok: windows smoke (C:\\Yanitor, no Z: drive, a held file, no lib/)"
