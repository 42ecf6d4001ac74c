#!/usr/bin/env bash
# Checks the Debian package as a user meets it, on the current X display:
# lintian finds no error; it installs with apt-get; its two menu entries
# (Yanitor, and Yanitor Bilgi Tabanı) and the AppStream metadata validate;
# each menu entry's command brings its window up in the user's data folder,
# with the knowledge base made there; and dpkg -r removes every file the
# package installed and none of the user's. Needs root (sudo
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

mapfile -t masaustuler < <(grep -E '^/usr/share/applications/[^/]+\.desktop$' "$gecici/dosyalar")
[ "${#masaustuler[@]}" = 2 ] || hata "not two menu entries installed: ${masaustuler[*]}"
metainfo=$(grep -E '^/usr/share/metainfo/[^/]+\.metainfo\.xml$' "$gecici/dosyalar") || hata "no AppStream metadata installed"
for m in "${masaustuler[@]}"; do
  desktop-file-validate "$m" || hata "desktop-file-validate $m"
done
appstreamcli validate --no-net "$metainfo" >"$gecici/appstream.log" 2>&1 \
  || hata "appstreamcli validate $metainfo: $(cat "$gecici/appstream.log")"
# The licence: MIT, in the machine-readable copyright file and the AppStream data.
telif=/usr/share/doc/yanitor/copyright
grep -qxF "$telif" "$gecici/dosyalar" || hata "$telif not installed"
head -n1 "$telif" | grep -qF 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || hata "$telif is not in the machine-readable format"
grep -qx 'License: Expat' "$telif" || hata "$telif does not give the MIT (Expat) licence"
grep -qF '<project_license>MIT</project_license>' "$metainfo" || hata "$metainfo has no MIT project_license"
for simge in /usr/share/icons/hicolor/scalable/apps/yanitor.svg /usr/share/icons/hicolor/48x48/apps/yanitor.png \
  /usr/share/man/man1/yanitor.1.gz /usr/share/man/man1/yanitor-bilgi.1.gz /usr/bin/yanitor /usr/bin/yanitor-bilgi; do
  grep -qxF "$simge" "$gecici/dosyalar" || hata "$simge not installed"
done

# A key of a menu entry's [Desktop Entry] group.
#   anahtar DESKTOP_FILE KEY
anahtar() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1"; }
# Bilgi Tabanı's entry is the one whose command names its program.
masaustu="" bilgi_masaustu=""
for m in "${masaustuler[@]}"; do
  case "$(anahtar "$m" Exec)" in
    *' yanitor-bilgi') bilgi_masaustu=$m ;;
    *) masaustu=$m ;;
  esac
done
[ -n "$masaustu" ] || hata "no menu entry for Yanitor"
[ -n "$bilgi_masaustu" ] || hata "no menu entry for Yanitor Bilgi Tabanı"
[ "$(anahtar "$masaustu" Name)" = Yanitor ] || hata "$masaustu is not named Yanitor"
[ "$(anahtar "$bilgi_masaustu" Name)" = "Yanitor Bilgi Tabanı" ] || hata "$bilgi_masaustu is not named Yanitor Bilgi Tabanı"
[ "$(anahtar "$bilgi_masaustu" Icon)" = yanitor ] || hata "$bilgi_masaustu does not show Yanitor's icon"
# The AppStream component knows both programs and both entries.
for oge in '<binary>yanitor</binary>' '<binary>yanitor-bilgi</binary>' \
  "<launchable type=\"desktop-id\">$(basename "$masaustu")</launchable>" \
  "<launchable type=\"desktop-id\">$(basename "$bilgi_masaustu")</launchable>"; do
  grep -qF "$oge" "$metainfo" || hata "$metainfo has no $oge"
done

# The menu's commands, as the desktop runs them: the launcher's path without
# quoting, the only form this package writes for the /usr prefix; Yanitor's
# alone, Bilgi Tabanı's naming the program.
yanitor_exec=$(anahtar "$masaustu" Exec)
bilgi_exec=$(anahtar "$bilgi_masaustu" Exec)
[[ "$yanitor_exec" =~ ^/[A-Za-z0-9/._+-]+$ ]] || hata "unexpected Exec line '$yanitor_exec'"
[ "$bilgi_exec" = "$yanitor_exec yanitor-bilgi" ] || hata "unexpected Exec line '$bilgi_exec' in $bilgi_masaustu"
[ -x "$yanitor_exec" ] || hata "$yanitor_exec is not an installed program"

# Starts PROGRAM's menu command (yanitor or bilgi) from an unrelated folder
# with the environment given (a home and perhaps XDG_DATA_HOME), and checks
# that its window comes up with the program's title and with the window
# class (instance or class name) that its entry's StartupWMClass names, by
# which the desktop matches windows to entries; that it runs in DATA_FOLDER,
# that the knowledge base is made there (or kept as it was) and nowhere
# else, and that closing the window ends it normally.
#   menuden_baslat PROGRAM DATA_FOLDER ENV...
menuden_baslat() {
  local program=$1 klasor=$2 w="" durum=0 baslik sinif komut
  shift 2
  case "$program" in
    yanitor) baslik='Yanitor v2' sinif=$(anahtar "$masaustu" StartupWMClass) komut=("$yanitor_exec") ;;
    bilgi)
      baslik='Yanitor Bilgi Tabanı' sinif=$(anahtar "$bilgi_masaustu" StartupWMClass)
      komut=("$yanitor_exec" yanitor-bilgi)
      ;;
  esac
  [ -n "$sinif" ] || hata "the menu entry of $baslik has no StartupWMClass"
  mkdir -p "$gecici/baska"
  (cd "$gecici/baska" && exec env -u XDG_DATA_HOME "$@" "${komut[@]}") >"$gecici/yanitor.log" 2>&1 &
  pid=$!
  w=$(pencereyi_bekle "$pid" 150 "$baslik") || hata "no window titled '$baslik' ($(cat "$gecici/yanitor.log"))"
  # The launcher and env exec the program, so the process started is it.
  [ "$(readlink -f "/proc/$pid/cwd")" = "$(realpath "$klasor")" ] \
    || hata "$baslik runs in $(readlink -f "/proc/$pid/cwd"), not in $klasor"
  xprop -id "$w" WM_CLASS | grep -qF "\"$sinif\"" \
    || hata "StartupWMClass=$sinif does not name the window of $baslik: $(xprop -id "$w" WM_CLASS)"
  dosyayi_bekle "$klasor/veritabani.json" || true
  [ "$(cat "$klasor/veritabani.json" 2>/dev/null)" = "$(printf '{\n  "sorular": []\n}')" ] \
    || hata "no initial veritabani.json in $klasor"
  [ -z "$(ls -A "$gecici/baska")" ] || hata "files made in the folder it was started from: $(ls -A "$gecici/baska")"
  wmctrl -i -c "$w"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && hata "$baslik still running after the window was closed"
  wait "$pid" || durum=$?
  pid=""
  [ "$durum" = 0 ] || hata "$baslik: exit status $durum ($(cat "$gecici/yanitor.log"))"
}

# Without XDG_DATA_HOME: ~/.local/share/yanitor, made with its parents; Bilgi
# Tabanı's entry then starts in the same folder, on the same file.
ev="$gecici/ev"
mkdir -p "$ev"
menuden_baslat yanitor "$ev/.local/share/yanitor" HOME="$ev"
[ "$(stat -c %a "$ev/.local/share/yanitor")" = 700 ] || hata "the data folder is open to others"
menuden_baslat bilgi "$ev/.local/share/yanitor" HOME="$ev"
# With XDG_DATA_HOME, a name that a shell would take apart if unquoted.
veri="$gecici/veri klasörü \$HOME 'x' \"y\" *"
menuden_baslat yanitor "$veri/yanitor" HOME="$ev" XDG_DATA_HOME="$veri"
menuden_baslat bilgi "$veri/yanitor" HOME="$ev" XDG_DATA_HOME="$veri"
# A relative XDG_DATA_HOME is not a valid one, and is ignored.
rm -rf "$ev/.local"
menuden_baslat yanitor "$ev/.local/share/yanitor" HOME="$ev" XDG_DATA_HOME=goreli
# Bilgi Tabanı started first makes the data folder itself, as Yanitor does.
bilgi_ev="$gecici/bilgi ev"
mkdir -p "$bilgi_ev"
menuden_baslat bilgi "$bilgi_ev/.local/share/yanitor" HOME="$bilgi_ev"
[ "$(stat -c %a "$bilgi_ev/.local/share/yanitor")" = 700 ] || hata "Bilgi Tabanı's data folder is open to others"
# The launcher starts nothing it does not know.
durum=0
env HOME="$bilgi_ev" "$yanitor_exec" baska-program >"$gecici/bilinmeyen.log" 2>&1 || durum=$?
[ "$durum" = 2 ] || hata "the launcher given an unknown program: exit status $durum, expected 2"

dpkg_calistir -r yanitor || hata "dpkg -r yanitor"
yuklu && hata "still installed after dpkg -r"
# Every path the package installed is gone, but for folders it shares with
# other packages or that hold files of others.
while read -r yol; do
  [ -e "$yol" ] || continue
  [ -d "$yol" ] || hata "$yol left behind by dpkg -r"
  dpkg-query -S "$yol" >/dev/null 2>&1 || [ -n "$(ls -A "$yol")" ] || hata "empty folder $yol left behind"
done <"$gecici/dosyalar"
for yol in /usr/bin/yanitor /usr/bin/yanitor-bilgi /usr/share/man/man1/yanitor-bilgi.1.gz \
  "$masaustu" "$bilgi_masaustu" "$metainfo" "$yanitor_exec"; do
  [ -e "$yol" ] && hata "$yol left behind by dpkg -r"
done
for dosya in "$ev/.local/share/yanitor/veritabani.json" "$veri/yanitor/veritabani.json" \
  "$bilgi_ev/.local/share/yanitor/veritabani.json"; do
  [ -f "$dosya" ] || hata "dpkg -r removed the user's $dosya"
done
echo "ok: deb ($(basename "$deb"): lintian, install, both menu entries, removal)"
