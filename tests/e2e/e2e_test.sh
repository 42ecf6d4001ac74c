#!/usr/bin/env bash
# End-to-end: the real yanitor binary driven by real X input (xdotool) under
# a window manager. Usage: e2e_test.sh PATH_TO_YANITOR SCENARIO [PATH_TO_YANITOR_BILGI]
# The start-up scenarios also take yanitor-bilgi as the program.
set -euo pipefail

yanitor=$(realpath "$1")
senaryo=$2
bilgi=$(realpath "${3:-/dev/null}")
# The program's main window, and how it says it could not start.
ana_pencere='^Yanitor v2$'
baslatilamadi='Yanitor başlatılamadı: '
if [ "$(basename "$yanitor")" = yanitor-bilgi ]; then
  ana_pencere='^Yanitor Bilgi Tab[^:]*$'  # its error dialogs' titles have a colon
  baslatilamadi='Yanitor Bilgi Tabanı başlatılamadı: '
fi
klasor=$(mktemp -d)
pid=""
bilgi_pid=""
temizle() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$bilgi_pid" ] && kill "$bilgi_pid" 2>/dev/null || true
  rm -rf "$klasor"
}
trap temizle EXIT
cd "$klasor"

hata() { echo "FAIL ($senaryo): $*" >&2; exit 1; }

# The Turkish letters typed here get keycodes of their own. xdotool otherwise
# maps a letter missing from the keymap onto a spare keycode just for the
# keystroke and takes it back at once, and a program that reads the key a
# moment late sees another letter.
for harf in ccedilla idotless; do
  tuslar=$(xmodmap -pke)
  grep -q " $harf\b" <<<"$tuslar" && continue
  bos=$(awk '$1 == "keycode" && $2 > 8 && NF == 3 { print $2; exit }' <<<"$tuslar")
  [ -n "$bos" ] || hata "no spare keycode for $harf"
  xmodmap -e "keycode $bos = $harf"
done
# Polls the command "$@" until it succeeds, for up to 10 seconds.
bekle() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  "$@"
}

baslat() {
  "$yanitor" >stdout.log 2>stderr.log &
  pid=$!
}
# The id of the visible window whose name matches the regex $1.
pencere() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1; }
# Waits for the program to end and checks its exit status.
bitmesini_bekle() {
  local beklenen=$1 durum=0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && hata "the program is still running"
  wait "$pid" || durum=$?
  pid=""
  [ "$durum" = "$beklenen" ] || hata "exit status $durum, expected $beklenen"
}
etkin_mi() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
yok_mu() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Activates the main window and clicks into the entry field (the program
# sets no focus of its own). The entry is centred, 10 pixels below the label.
# X delivers the click before any key typed after it, so nothing need wait.
girdiye_gec() {
  local w
  w=$(pencere '^Yanitor v2$') || hata "no main window"
  xdotool windowactivate --sync "$w"
  bekle etkin_mi "$w" || hata "the main window does not take the focus"
  xdotool mousemove --window "$w" 300 70 click 1
}
sor() {
  xdotool type --delay 20 -- "$1"
  xdotool key Return
}
# Saves the transcript to $1.txt through the Kaydet button and the toolkit's
# own save dialog (Shift+Tab from the entry wraps to Çıkış, then Kaydet).
kaydet() {
  local d
  xdotool key shift+Tab shift+Tab space
  d=$(pencere 'Save|Kaydet') || hata "no save dialog"
  bekle etkin_mi "$d" || hata "the save dialog does not take the focus"
  xdotool type --delay 10 -- "$1"
  xdotool key Return
  bekle test -s "$1.txt" || hata "$1.txt was not written"
  bekle yok_mu 'Save|Kaydet' || hata "the save dialog stayed open"
  bekle etkin_mi "$(pencere '^Yanitor v2$')" || hata "the main window did not get the focus back"
}

ilk_icerik=$'{\n  "sorular": []\n}'

case "$senaryo" in
  teach-restart-answer)
    baslat
    girdiye_gec
    [ "$(cat veritabani.json)" = "$ilk_icerik" ] || hata "initial file: $(cat veritabani.json)"
    sor "merhaba"
    d=$(pencere 'retme') || hata "no teaching dialog"
    bekle etkin_mi "$d" || hata "the teaching dialog does not take the focus"
    sor "selam dostum"
    bekle yok_mu 'retme' || hata "the dialog stayed open"
    bekle grep -q '"cevap": "selam dostum"' veritabani.json || hata "not stored: $(cat veritabani.json)"
    kaydet "$klasor/ilk"
    [ "$(cat ilk.txt)" = $'Siz: merhaba\nYanitor: Bunu nas\xc4\xb1l cevaplayaca\xc4\x9f\xc4\xb1m\xc4\xb1 bilmiyorum. \xc3\x96\xc4\x9fretir misiniz?\nYanitor: Te\xc5\x9fekk\xc3\xbcrler, sayenizde yeni bir \xc5\x9fey \xc3\xb6\xc4\x9frendim.' ] \
      || hata "first transcript: $(cat ilk.txt)"
    girdiye_gec
    sor "çık"
    bitmesini_bekle 0

    baslat
    girdiye_gec
    sor "Merhaba"
    kaydet "$klasor/ikinci"
    [ "$(cat ikinci.txt)" = $'Siz: Merhaba\nYanitor: selam dostum' ] || hata "second transcript: $(cat ikinci.txt)"
    [ "$(tail -c 1 ikinci.txt | od -An -c | tr -d ' ')" = '\n' ] || hata "no final line feed"
    xdotool key --clearmodifiers alt+F4
    bitmesini_bekle 0
    ;;

  identity-and-keys)
    baslat
    girdiye_gec
    w=$(pencere '^Yanitor v2$')
    sinif=$(xprop -id "$w" WM_CLASS)
    [ "$sinif" = 'WM_CLASS(STRING) = "Yanitor", "Yanitor"' ] || hata "$sinif"
    simgeler=$(xprop -id "$w" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    [ "$simgeler" = 'Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) ' ] || hata "icons: $simgeler"
    # The keypad's Enter asks.
    xdotool type --delay 20 -- "elma"
    xdotool key KP_Enter
    d=$(pencere 'retme') || hata "no teaching dialog after KP_Enter"
    bekle etkin_mi "$d" || hata "the teaching dialog does not take the focus"
    # A click on the transcript, beside the dialog: the main window has the
    # focus for a moment, then the dialog takes it back, and typing goes there.
    xdotool mousemove --window "$w" 300 150 click 1
    for _ in $(seq 40); do etkin_mi "$d" || break; sleep 0.05; done
    bekle etkin_mi "$d" || hata "the focus did not come back to the dialog"
    xdotool type --delay 20 -- "kirmizi"
    xdotool key Return
    bekle grep -q '"cevap": "kirmizi"' veritabani.json || hata "not stored after the click: $(cat veritabani.json)"
    # Shift+Tab from the field wraps to "İptal" (Tab would pass the list of
    # similar questions first), and Return: nothing is stored.
    girdiye_gec
    sor "armut"
    d=$(pencere 'retme') || hata "no teaching dialog"
    bekle etkin_mi "$d" || hata "the teaching dialog does not take the focus"
    xdotool type --delay 20 -- "yanlis"
    xdotool key shift+Tab Return
    bekle yok_mu 'retme' || hata "the dialog stayed open"
    grep -q 'yanlis' veritabani.json && hata "stored although cancelled: $(cat veritabani.json)"
    xdotool key --clearmodifiers alt+F4
    bitmesini_bekle 0
    ;;

  close-control)
    printf '{"sorular": [], "el": "yazımı"}' > veritabani.json
    baslat
    girdiye_gec
    xdotool key --clearmodifiers alt+F4
    bitmesini_bekle 0
    [ "$(cat veritabani.json)" = '{"sorular": [], "el": "yazımı"}' ] || hata "file changed"
    ;;

  quit-button)
    baslat
    girdiye_gec
    xdotool key shift+Tab space
    bitmesini_bekle 0
    ;;

  startup-failure)
    printf '{\n  "sorular": [\n' > veritabani.json
    baslat
    d=$(pencere 'Hata') || hata "no error dialog"
    xdotool search --onlyvisible --name "$ana_pencere" >/dev/null && hata "the main window was shown"
    xdotool windowactivate --sync "$d"
    xdotool key Return
    bitmesini_bekle 1
    grep -q 'veritabani.json geçerli bir JSON değil (satır 3, sütun 1)' stderr.log || hata "stderr: $(cat stderr.log)"
    [ "$(cat veritabani.json)" = $'{\n  "sorular": [' ] || hata "file changed"
    ;;

  huge-file)
    # A file far larger than memory (a sparse one, taking no room, all NUL
    # bytes): the file is read a piece at a time, so it is refused as soon as
    # its first byte is read, like any other file that is not JSON.
    truncate -s 1T veritabani.json
    baslat
    d=$(pencere 'Hata') || hata "no error dialog ($(cat stderr.log))"
    xdotool windowactivate --sync "$d"
    xdotool key Return
    bitmesini_bekle 1
    grep -q 'veritabani.json geçerli bir JSON değil (satır 1, sütun 1): kaçışsız bir NUL baytı var' stderr.log ||
      hata "stderr: $(cat stderr.log)"
    ;;

  no-display)
    env -u DISPLAY "$yanitor" >stdout.log 2>stderr.log &
    pid=$!
    bitmesini_bekle 1
    grep -q "^yanitor: $baslatilamadi" stderr.log || hata "stderr: $(cat stderr.log)"
    ;;

  # A wrong answer corrected in Bilgi Tabanı while the chat window runs: the
  # chat window gives the corrected answer at its next question, and the pair
  # it taught meanwhile (after Bilgi Tabanı read the file) is still there.
  bilgi-correction)
    printf '%s' '{"sorular": [{"soru": "Baskent neresi?", "cevap": "Istanbul"}]}' >veritabani.json
    baslat
    "$bilgi" >bilgi-stdout.log 2>bilgi-stderr.log &
    bilgi_pid=$!
    b=$(pencere '^Yanitor Bilgi Tab') || hata "no Bilgi Tabanı window"
    girdiye_gec
    sor "Baskent neresi?"
    sor "renkler"
    d=$(pencere 'retme') || hata "no teaching dialog"
    bekle etkin_mi "$d" || hata "the teaching dialog does not take the focus"
    sor "kirmizi ve mavi"
    bekle grep -q '"cevap": "kirmizi ve mavi"' veritabani.json || hata "not taught: $(cat veritabani.json)"
    # In Bilgi Tabanı: a click on the first row and Return open "Kaydı
    # Düzelt"; Tab goes to the answer, whose text is replaced; Control+Shift+Tab
    # goes back to the question (Tab in a text is a tab), where Return saves.
    xdotool windowactivate --sync "$b"
    bekle etkin_mi "$b" || hata "Bilgi Tabanı does not take the focus"
    xdotool mousemove --window "$b" 150 68 click 1
    xdotool key Return
    k=$(pencere '^Kayd') || hata "no edit dialog"
    bekle etkin_mi "$k" || hata "the edit dialog does not take the focus"
    xdotool key Tab ctrl+slash Delete
    xdotool type --delay 20 -- "Ankara"
    xdotool key ctrl+shift+Tab Return
    bekle yok_mu '^Kayd' || hata "the edit dialog stayed open: $(cat bilgi-stderr.log)"
    bekle grep -q '"cevap": "Ankara"' veritabani.json || hata "not corrected: $(cat veritabani.json)"
    grep -q '"cevap": "kirmizi ve mavi"' veritabani.json || hata "the taught pair was lost: $(cat veritabani.json)"
    girdiye_gec
    sor "Baskent neresi?"
    kaydet "$klasor/sohbet"
    [ "$(cat sohbet.txt)" = $'Siz: Baskent neresi?\nYanitor: Istanbul\nSiz: renkler\nYanitor: Bunu nas\xc4\xb1l cevaplayaca\xc4\x9f\xc4\xb1m\xc4\xb1 bilmiyorum. \xc3\x96\xc4\x9fretir misiniz?\nYanitor: Te\xc5\x9fekk\xc3\xbcrler, sayenizde yeni bir \xc5\x9fey \xc3\xb6\xc4\x9frendim.\nSiz: Baskent neresi?\nYanitor: Ankara' ] \
      || hata "transcript: $(cat sohbet.txt)"
    ;;

  *) hata "unknown scenario" ;;
esac
echo "ok: $senaryo"
