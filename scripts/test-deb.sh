#!/usr/bin/env bash
# Checks the Debian package as a user meets it, on the current X display:
# lintian finds no error; it installs with apt-get; its menu entry and
# AppStream metadata validate; the menu entry's command brings the window up
# with the knowledge base made in the user's data folder; and dpkg -r removes
# every file the package installed and none of the user's. Needs root (sudo
# otherwise). A yanitor installed before the run is packed up first and put
# back afterwards.
#   scripts/test-deb.sh DEB
set -euo pipefail
# shellcheck source=lib/wait.sh
. "$(cd "$(dirname "$0")" && pwd)/lib/wait.sh"
deb=$(realpath "$1")
sudo_komutu=()
[ "$(id -u)" -ne 0 ] && sudo_komutu=(sudo)

hata() { echo "FAIL (deb): $*" >&2; exit 1; }
yuklu() { dpkg-query -W -f='${Status}' yanitor 2>/dev/null | grep -q 'install ok installed'; }
# dpkg waits for no one: while another installer holds its lock, try again.
dpkg_calistir() {
  local cikti
  for _ in $(seq 60); do
    if cikti=$("${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive dpkg "$@" 2>&1); then return 0; fi
    grep -q 'lock' <<<"$cikti" || { echo "$cikti" >&2; return 1; }
    sleep 5
  done
  echo "$cikti" >&2
  return 1
}

gecici=$(mktemp -d)
pid=""
onceki=""
temizle() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  if [ -n "$onceki" ]; then
    dpkg_calistir -i "$onceki" >/dev/null || echo "deb: could not reinstall the earlier $onceki" >&2
  elif yuklu; then
    dpkg_calistir -r yanitor >/dev/null || true
  fi
  rm -rf "$gecici"
}
trap temizle EXIT

lintian --fail-on error "$deb" || hata "lintian reports errors"

if yuklu; then
  # dpkg-repack writes the installed package, as it is, into the current folder.
  (cd "$gecici" && "${sudo_komutu[@]}" dpkg-repack yanitor >/dev/null)
  onceki=$(ls "$gecici"/yanitor_*.deb)
  echo "deb: yanitor was installed; packed up as it was, to be put back"
fi

"${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$deb" >/dev/null 2>"$gecici/apt.log" || hata "apt-get install: $(cat "$gecici/apt.log")"
yuklu || hata "not installed after apt-get install"
dpkg -L yanitor >"$gecici/dosyalar"

masaustu=$(grep -E '^/usr/share/applications/[^/]+\.desktop$' "$gecici/dosyalar") || hata "no menu entry installed"
metainfo=$(grep -E '^/usr/share/metainfo/[^/]+\.metainfo\.xml$' "$gecici/dosyalar") || hata "no AppStream metadata installed"
desktop-file-validate "$masaustu" || hata "desktop-file-validate $masaustu"
appstreamcli validate --no-net "$metainfo" >"$gecici/appstream.log" 2>&1 \
  || hata "appstreamcli validate $metainfo: $(cat "$gecici/appstream.log")"
for simge in /usr/share/icons/hicolor/scalable/apps/yanitor.svg /usr/share/icons/hicolor/48x48/apps/yanitor.png \
  /usr/share/man/man1/yanitor.1.gz /usr/bin/yanitor; do
  grep -qxF "$simge" "$gecici/dosyalar" || hata "$simge not installed"
done

# The menu's command, as the desktop runs it: a path without quoting, the
# only form this package writes for the /usr prefix.
komut=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$masaustu")
[[ "$komut" =~ ^/[A-Za-z0-9/._+-]+$ ]] || hata "unexpected Exec line '$komut'"
[ -x "$komut" ] || hata "$komut is not an installed program"

# Starts the menu's command from an unrelated folder with the environment
# given (a home and perhaps XDG_DATA_HOME), and checks that the window comes
# up, that the knowledge base is made in DATA_FOLDER and nowhere else, and
# that closing the window ends it normally.
#   menuden_baslat DATA_FOLDER ENV...
menuden_baslat() {
  local klasor=$1 w="" durum=0
  shift
  mkdir -p "$gecici/baska"
  (cd "$gecici/baska" && exec env -u XDG_DATA_HOME "$@" "$komut") >"$gecici/yanitor.log" 2>&1 &
  pid=$!
  w=$(ana_pencereyi_bekle "$pid" 150) || hata "no window titled 'Yanitor v2' ($(cat "$gecici/yanitor.log"))"
  dosyayi_bekle "$klasor/veritabani.json" || true
  [ "$(cat "$klasor/veritabani.json" 2>/dev/null)" = "$(printf '{\n  "sorular": []\n}')" ] \
    || hata "no initial veritabani.json in $klasor"
  [ -z "$(ls -A "$gecici/baska")" ] || hata "files made in the folder it was started from: $(ls -A "$gecici/baska")"
  wmctrl -i -c "$w"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && hata "still running after the window was closed"
  wait "$pid" || durum=$?
  pid=""
  [ "$durum" = 0 ] || hata "exit status $durum ($(cat "$gecici/yanitor.log"))"
}

# Without XDG_DATA_HOME: ~/.local/share/yanitor, made with its parents.
ev="$gecici/ev"
mkdir -p "$ev"
menuden_baslat "$ev/.local/share/yanitor" HOME="$ev"
[ "$(stat -c %a "$ev/.local/share/yanitor")" = 700 ] || hata "the data folder is open to others"
# With XDG_DATA_HOME, a name that a shell would take apart if unquoted.
veri="$gecici/veri klasörü \$HOME 'x' \"y\" *"
menuden_baslat "$veri/yanitor" HOME="$ev" XDG_DATA_HOME="$veri"
# A relative XDG_DATA_HOME is not a valid one, and is ignored.
rm -rf "$ev/.local"
menuden_baslat "$ev/.local/share/yanitor" HOME="$ev" XDG_DATA_HOME=goreli

dpkg_calistir -r yanitor || hata "dpkg -r yanitor"
yuklu && hata "still installed after dpkg -r"
# Every path the package installed is gone, but for folders it shares with
# other packages or that hold files of others.
while read -r yol; do
  [ -e "$yol" ] || continue
  [ -d "$yol" ] || hata "$yol left behind by dpkg -r"
  dpkg-query -S "$yol" >/dev/null 2>&1 || [ -n "$(ls -A "$yol")" ] || hata "empty folder $yol left behind"
done <"$gecici/dosyalar"
for dosya in "$ev/.local/share/yanitor/veritabani.json" "$veri/yanitor/veritabani.json"; do
  [ -f "$dosya" ] || hata "dpkg -r removed the user's $dosya"
done
echo "ok: deb ($(basename "$deb"): lintian, install, menu entry, removal)"
