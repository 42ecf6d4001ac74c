#!/usr/bin/env bash
# Makes docs/screenshot-windows.png: the Windows build under Wine on a virtual
# X server, unzipped under C: and after a short conversation. Needs the zip
# and the test prefix of `make test-windows` (or of build.sh BUILD tests).
# The questions are typed in ASCII (typed non-ASCII does not survive Wine's
# keyboard mapping); the Turkish text on screen is the program's own and the
# knowledge base's.
#   scripts/windows/screenshot.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
kok=$(pwd)
derleme=$(cd "${1:-build-windows}" && pwd)
scripts/install-deps.sh windows screenshot

if [ -z "${YANITOR_EKRANDA:-}" ]; then
  YANITOR_EKRANDA=1 exec scripts/with-display.sh "$0" "$@"
fi

onek="$derleme/wine-screenshot"
scripts/windows/wine.sh "$derleme/wine" --kill 2>/dev/null || true
rm -rf "$onek"
cp -a "$derleme/wine" "$onek"
rm -f "$onek/dosdevices/z:"
unzip -q dist/yanitor-windows-x86_64.zip -d "$onek/drive_c"
pid=""
temizle() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  scripts/windows/wine.sh "$onek" --kill 2>/dev/null || true
  rm -rf "$onek"
}
trap temizle EXIT

printf '%s\r\n' '{' '  "sorular": [' '    {' '      "soru": "Merhaba",' \
  '      "cevap": "Merhaba! Size nas\u0131l yard\u0131mc\u0131 olabilirim?"' '    },' '    {' \
  '      "soru": "T\u00fcrkiye'"'"'nin ba\u015fkenti neresi?",' '      "cevap": "Ankara."' '    }' '  ]' \
  >"$onek/drive_c/Yanitor/veritabani.json"
printf '}' >>"$onek/drive_c/Yanitor/veritabani.json"

(cd "$onek/drive_c/Yanitor" && exec "$kok/scripts/windows/wine.sh" "$onek" 'C:\Yanitor\yanitor.exe') \
  >/dev/null 2>&1 &
pid=$!
w=$(timeout 60 xdotool search --sync --onlyvisible --name '^Yanitor v2$' | head -1)
sleep 1
xdotool windowactivate --sync "$w"
sleep 0.5
# Tab from the window to its first field, the question entry.
xdotool key Tab
for soru in "merhaba" "Turkiyenin baskenti neresi" "Kahve mi cay mi?"; do
  xdotool type --delay 30 -- "$soru"
  xdotool key Return
  sleep 1
done
# The last question is unknown: the teaching dialog is open over the window.
sleep 1
import -window root "$derleme/ekran.png"
# The main window with the window manager's frame (its extents: left, right,
# top, bottom) around it.
bilgi=$(xwininfo -id "$w")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$bilgi")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$bilgi")
g=$(sed -n 's/.*Width: *//p' <<<"$bilgi")
h=$(sed -n 's/.*Height: *//p' <<<"$bilgi")
read -r sol sag ust alt < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
mkdir -p "$kok/docs"
convert "$derleme/ekran.png" -crop "$((g + sol + sag))x$((h + ust + alt))+$((x - sol))+$((y - ust))" +repage \
  "$kok/docs/screenshot-windows.png"
rm -f "$derleme/ekran.png"
echo "docs/screenshot-windows.png"
