#!/usr/bin/env bash
# Makes docs/screenshot-linux.png: Yanitor on a virtual X server, after a
# short conversation; and docs/screenshot-bilgi.png: Yanitor Bilgi Tabanı
# with a search. Needs a built build/yanitor and build/yanitor-bilgi.
set -euo pipefail
cd "$(dirname "$0")/.."
kok=$(pwd)
scripts/install-deps.sh test screenshot

if [ -z "${YANITOR_EKRANDA:-}" ]; then
  YANITOR_EKRANDA=1 exec scripts/with-display.sh "$0" "$@"
fi

klasor=$(mktemp -d)
trap 'rm -rf "$klasor"' EXIT
# Window $1 with the window manager's frame around it, as the PNG file $2.
cek() {
  local cerceve x y g h
  import -window root "$klasor/ekran.png"
  cerceve=$(xwininfo -frame -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$cerceve")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$cerceve")
  g=$(sed -n 's/.*Width: *//p' <<<"$cerceve")
  h=$(sed -n 's/.*Height: *//p' <<<"$cerceve")
  convert "$klasor/ekran.png" -crop "${g}x${h}+${x}+${y}" +repage "$2"
}
cd "$klasor"
cat > veritabani.json <<'JSON'
{
  "sorular": [
    {
      "soru": "Merhaba",
      "cevap": "Merhaba! Size nas\u0131l yard\u0131mc\u0131 olabilirim?"
    },
    {
      "soru": "T\u00fcrkiye'nin ba\u015fkenti neresi?",
      "cevap": "Ankara."
    }
  ]
}
JSON
"$kok/build/yanitor" &
pid=$!
w=$(timeout 10 xdotool search --sync --onlyvisible --name '^Yanitor v2$' | head -1)
xdotool windowactivate --sync "$w"
sleep 0.3
xdotool mousemove --window "$w" 300 70 click 1
for soru in "merhaba" "Türkiye'nin başkenti neresi" "Kahve mi çay mı?"; do
  xdotool type --delay 15 -- "$soru"
  xdotool key Return
  sleep 0.5
done
# The last question is unknown: the teaching dialog is open over the window.
sleep 0.5
cek "$w" "$kok/docs/screenshot-linux.png"
xdotool key Escape
kill "$pid" 2>/dev/null || true
echo "docs/screenshot-linux.png"

# Bilgi Tabanı on the same knowledge base, the question taught twice so that
# the shadowed entry shows, and a search typed without Turkish letters.
cat > veritabani.json <<'JSON'
{
  "sorular": [
    {"soru": "Merhaba", "cevap": "Merhaba! Size nas\u0131l yard\u0131mc\u0131 olabilirim?"},
    {"soru": "T\u00fcrkiye'nin ba\u015fkenti neresi?", "cevap": "Ankara."},
    {"soru": "I\u015f\u0131k y\u0131l\u0131 nedir?", "cevap": "I\u015f\u0131\u011f\u0131n bir y\u0131lda ald\u0131\u011f\u0131 yol."},
    {"soru": "T\u00fcrkiye'nin ba\u015fkenti neresi?", "cevap": "\u0130stanbul"},
    {"soru": "\u0130stanbul hangi k\u0131tada?", "cevap": "Hem Avrupa'da hem Asya'da."}
  ]
}
JSON
"$kok/build/yanitor-bilgi" &
pid=$!
w=$(timeout 10 xdotool search --sync --onlyvisible --name '^Yanitor Bilgi Tab' | head -1)
xdotool windowactivate --sync "$w"
xdotool windowsize --sync "$w" 760 360
sleep 0.3
xdotool type --delay 15 -- "baskent"
sleep 0.5
cek "$w" "$kok/docs/screenshot-bilgi.png"
kill "$pid" 2>/dev/null || true
echo "docs/screenshot-bilgi.png"
