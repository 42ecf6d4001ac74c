#!/usr/bin/env bash
# Smoke test of the Windows package as a user gets it, on the current X
# display, in a Wine prefix that has no Z: drive (so nothing of the Linux file
# system is reachable). The zip is unzipped under C: and started from its
# folder; the installer is run silently and Yanitor started as its Start-menu
# shortcut starts it, from %APPDATA%\Yanitor. The window must come up titled
# "Yanitor v2", write the initial veritabani.json with CRLF line breaks in
# that folder, and end with status 0 when the window is closed. The installed
# program is then uninstalled silently, as the registered uninstaller says:
# the program must be gone and the knowledge base kept. Yanitor Bilgi Tabanı
# (yanitor-bilgi.exe, beside yanitor.exe, with a Start-menu shortcut of its
# own started in the same folder) is started there too after Yanitor's window
# is closed: its window must come up titled "Yanitor Bilgi Tabanı", leave the
# knowledge base as it was, and end with status 0 when closed. The zip's program
# also teaches one pair while another process (HOLDER_EXE, the test build's
# dosya_tutucu.exe) holds veritabani.json open, the rename waiting for it, and
# started without its lib/ folder shows the system's error dialog and ends
# with status 1.
#   scripts/windows/smoke.sh ZIP TEMPLATE_PREFIX PREFIX HOLDER_EXE
#   scripts/windows/smoke.sh SETUP TEMPLATE_PREFIX PREFIX
# PREFIX is made anew as a copy of the Wine prefix TEMPLATE_PREFIX.
set -euo pipefail
wine_sh="$(cd "$(dirname "$0")" && pwd)/wine.sh"
# shellcheck source=../lib/wait.sh
. "$(cd "$(dirname "$0")/.." && pwd)/lib/wait.sh"
paket=$(realpath "$1")
sablon=$(realpath "$2")
onek=$(realpath -m "$3")
tutucu=${4:+$(realpath "$4")}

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

# A Windows command run from C:\ (the prefix has no drive for the caller's folder).
wine_c() { (cd "$onek/drive_c" && "$wine_sh" "$onek" "$@"); }
kayit='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Yanitor'
case "$paket" in
  *.zip)
    ad=smoke
    unzip -q "$paket" -d "$onek/drive_c"
    program='C:\Yanitor\yanitor.exe'
    bilgi_programi='C:\Yanitor\yanitor-bilgi.exe'
    klasor="$onek/drive_c/Yanitor"
    [ -f "$klasor/yanitor.exe" ] || hata "no Yanitor/yanitor.exe in the zip"
    [ -f "$klasor/yanitor-bilgi.exe" ] || hata "no Yanitor/yanitor-bilgi.exe in the zip"
    for lisans in LICENSE.txt NOTICES.txt; do
      [ -s "$klasor/$lisans" ] || hata "no Yanitor/$lisans in the zip"
    done
    grep -q "Copyright (c) 2026 Yanitor geliştiricileri" "$klasor/LICENSE.txt" || hata "LICENSE.txt is not ours"
    grep -q "==== RapidJSON ====" "$klasor/NOTICES.txt" || hata "NOTICES.txt lacks RapidJSON's licence"
    ;;
  *.exe)
    ad=setup
    cp "$paket" "$onek/drive_c/setup.exe"
    wine_c 'C:\setup.exe' /S >"$onek/setup.log" 2>&1 || hata "silent install failed ($(cat "$onek/setup.log"))"
    # The user's folders as Wine names them, and where they are in the prefix.
    klasoru() { wine_c cmd /c echo "%$1%" | tr -d '\r'; }
    yerel=$(klasoru LOCALAPPDATA)
    dolasan=$(klasoru APPDATA)
    unix_yolu() { echo "$onek/drive_c/$(sed 's/^[Cc]:\\//; s/\\/\//g' <<<"$1")"; }
    program="$yerel\Programs\Yanitor\yanitor.exe"
    bilgi_programi="$yerel\Programs\Yanitor\yanitor-bilgi.exe"
    kurulu=$(unix_yolu "$yerel\Programs\Yanitor")
    klasor=$(unix_yolu "$dolasan\Yanitor")
    menu=$(unix_yolu "$dolasan\Microsoft\Windows\Start Menu\Programs")
    kisayol="$menu/Yanitor.lnk"
    bilgi_kisayolu="$menu/Yanitor Bilgi Tabanı.lnk"
    [ -f "$kurulu/yanitor.exe" ] && [ -d "$kurulu/lib/tk8.6" ] || hata "nothing installed in $kurulu"
    [ -f "$kurulu/yanitor-bilgi.exe" ] || hata "no yanitor-bilgi.exe installed in $kurulu"
    for lisans in LICENSE.txt NOTICES.txt; do
      [ -s "$kurulu/$lisans" ] || hata "no $lisans installed in $kurulu"
    done
    [ -d "$klasor" ] || hata "the installer made no $klasor"
    [ -z "$(ls -A "$klasor")" ] || hata "the installer put files in the knowledge base's folder"
    # A shortcut names its program (as a list of the path's parts) and, as
    # its working folder, %APPDATA%\Yanitor (as a string after its length).
    #   kisayolu_denetle SHORTCUT PROGRAM
    kisayolu_denetle() {
      local ic
      [ -f "$1" ] || hata "no Start-menu shortcut $(basename "$1")"
      ic=$(strings -el "$1")
      grep -qiF "${2:3}\\" <<<"$(tr '\n' '\\' <<<"$ic")" || hata "$(basename "$1") does not start $2: $ic"
      grep -iF "$dolasan\Yanitor" <<<"$ic" | grep -qi 'Yanitor$' \
        || hata "the working folder of $(basename "$1") is not $dolasan\Yanitor: $ic"
    }
    kisayolu_denetle "$kisayol" "$program"
    kisayolu_denetle "$bilgi_kisayolu" "$bilgi_programi"
    ;;
  *) hata "neither a zip nor a setup: $paket" ;;
esac

# Started from its folder, as a double-click or the shortcut does; no Tcl/Tk path given.
(cd "$klasor" && exec env -u TCL_LIBRARY -u TK_LIBRARY "$wine_sh" "$onek" "$program") >"$onek/yanitor.log" 2>&1 &
pid=$!
w=$(ana_pencereyi_bekle "$pid" 300) || hata "no window titled 'Yanitor v2' ($(cat "$onek/yanitor.log"))"

dosya="$klasor/veritabani.json"
dosyayi_bekle "$dosya" || true
[ "$(od -An -c "$dosya" | tr -s ' \n' ' ')" = "$(printf '{\r\n  "sorular": []\r\n}' | od -An -c | tr -s ' \n' ' ')" ] \
  || hata "initial veritabani.json: $(od -c "$dosya" 2>&1 | head -5)"

if [ "$ad" = smoke ]; then
  [ -n "$tutucu" ] || hata "no holder program given"
  # Teaching one pair while another process holds veritabani.json open: the
  # answer is typed, the holder takes the file, and the answer is confirmed.
  cp "$tutucu" "$onek/drive_c/dosya_tutucu.exe"
  xdotool windowactivate --sync "$w"
  bekle etkin_mi "$w" || hata "the main window does not take the focus"
  # Wine passes the focus on to the program's own window a moment after the
  # X window takes it: keys sent in between were seen lost once in a busy run.
  sleep 1
  # Tab from no focus goes to the entry, the first widget that takes it.
  xdotool key Tab
  xdotool type --delay 30 -- "merhaba"
  xdotool key Return
  bekle var_mi 'retme' || hata "no teaching dialog"
  d=$(gorunen 'retme')
  bekle etkin_mi "$d" || hata "the teaching dialog does not take the focus"
  xdotool type --delay 30 -- "selam"
  wine_c 'C:\dosya_tutucu.exe' 'C:\Yanitor\veritabani.json' 1200 >/dev/null 2>&1 &
  tutan=$!
  bekle test -e "$dosya.tutuluyor" || hata "the holder did not take the file"
  xdotool key Return
  wait "$tutan" || hata "the holder failed"
  bekle grep -q '"cevap": "selam"' "$dosya" || hata "the pair was not stored: $(cat "$dosya")"
  var_mi 'Hata' && hata "an error was shown"
  [ -z "$(ls "$klasor" | grep -E '^veritabani\.json\.yanitor-[0-9]+-[0-9a-f]{16}$')" ] || hata "a temporary file was left"
fi

# The window manager's close control on window $w of program $pid, which must
# then end with status 0.
#   kapat NAME LOG
kapat() {
  local durum=0
  wmctrl -i -c "$w"
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && hata "$1 still running after its window was closed"
  wait "$pid" || durum=$?
  pid=""
  [ "$durum" = 0 ] || hata "$1: exit status $durum ($(cat "$2"))"
}
kapat Yanitor "$onek/yanitor.log"

# Yanitor Bilgi Tabanı, started in the same folder as Yanitor (as its own
# shortcut starts it), on the knowledge base Yanitor left there.
onceki_hali=$(od -An -c "$dosya")
(cd "$klasor" && exec env -u TCL_LIBRARY -u TK_LIBRARY "$wine_sh" "$onek" "$bilgi_programi") >"$onek/bilgi.log" 2>&1 &
pid=$!
w=$(pencereyi_bekle "$pid" 300 'Yanitor Bilgi Tabanı') \
  || hata "no window titled 'Yanitor Bilgi Tabanı' ($(cat "$onek/bilgi.log"))"
var_mi 'Hata' && hata "Yanitor Bilgi Tabanı showed an error"
kapat "Yanitor Bilgi Tabanı" "$onek/bilgi.log"
[ "$(od -An -c "$dosya")" = "$onceki_hali" ] || hata "Yanitor Bilgi Tabanı changed veritabani.json: $(cat "$dosya")"

if [ "$ad" = setup ]; then
  # The uninstaller as the system knows it, from the current user's registry.
  kaldir=$(wine_c reg query "$kayit" /v QuietUninstallString 2>/dev/null | tr -d '\r' \
    | sed -n 's/.*REG_SZ *"\(.*\)" \/S$/\1/p')
  [ -n "$kaldir" ] || hata "no uninstaller registered under $kayit"
  wine_c "$kaldir" /S >"$onek/uninstall.log" 2>&1 || hata "silent uninstall failed ($(cat "$onek/uninstall.log"))"
  # The uninstaller runs on from a copy of itself: wait for the folder to go.
  for _ in $(seq 150); do [ -e "$kurulu" ] || break; sleep 0.2; done
  [ -e "$kurulu" ] && hata "left after uninstalling: $(find "$kurulu")"
  [ -e "$kisayol" ] && hata "the Start-menu shortcut is left after uninstalling"
  [ -e "$bilgi_kisayolu" ] && hata "the Start-menu shortcut of Yanitor Bilgi Tabanı is left after uninstalling"
  wine_c reg query "$kayit" >/dev/null 2>&1 && hata "$kayit is left after uninstalling"
  [ -s "$dosya" ] || hata "uninstalling removed the knowledge base"
fi

if [ "$ad" = smoke ]; then
  # Without its lib/ folder (started from inside the zip, say) Tcl cannot
  # start: the system's message box says so.
  mkdir -p "$onek/drive_c/Eksik"
  cp "$klasor/yanitor.exe" "$onek/drive_c/Eksik/"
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
fi
[ -e "$onek/dosdevices/z:" ] && hata "Wine made a Z: drive again"
basarili=1
echo "ok: windows $ad ($program, $bilgi_programi, no Z: drive)"
