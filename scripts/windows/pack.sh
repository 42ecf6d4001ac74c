#!/usr/bin/env bash
# Packs the Windows build: BUILD/yanitor.exe, BUILD/yanitor-bilgi.exe (Yanitor
# Bilgi Tabanı) and the Tcl/Tk script folders both read at run time, in one
# folder Yanitor/ of the zip ZIP, and the same files in the installer SETUP
# (scripts/windows/installer.nsi) when it is given.
#   scripts/windows/pack.sh BUILD ZIP [SETUP]
set -euo pipefail
derleme=$(cd "$1" && pwd)
mutlak() { echo "$(mkdir -p "$(dirname "$1")" && cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
zip_yolu=$(mutlak "$2")
onek="$derleme/deps/prefix"
kaynak="$derleme/deps"

gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
klasor="$gecici/Yanitor"
mkdir -p "$klasor/lib"
for program in yanitor yanitor-bilgi; do
  x86_64-w64-mingw32-strip -o "$klasor/$program.exe" "$derleme/$program.exe"
done
# Tcl's scripts with every encoding (a Turkish Windows uses cp1254), its
# modules (msgcat, which Tk needs), and Tk's scripts without demos and images.
cp -r "$onek/lib/tcl8.6" "$onek/lib/tcl8" "$onek/lib/tk8.6" "$klasor/lib/"
rm -rf "$klasor/lib/tk8.6/demos" "$klasor/lib/tk8.6/images"
cp "$kaynak"/tcl/tcl8.6.*/license.terms "$klasor/lib/tcl8.6/license.terms"
cp "$kaynak"/tk/tk8.6.*/license.terms "$klasor/lib/tk8.6/license.terms"
# Our licence, and the notices of what is built into the programs: Tcl/Tk
# and RapidJSON (headers, compiled in).
kok_klasoru="$(cd "$(dirname "$0")/../.." && pwd)"
cp "$kok_klasoru/LICENSE" "$klasor/LICENSE.txt"
{
  echo "Yanitor programlarına gömülü yazılımların lisansları"
  echo "(The licences of the software built into yanitor.exe and yanitor-bilgi.exe)"
  for parca in "Tcl:$kaynak/tcl/tcl8.6.*/license.terms" "Tk:$kaynak/tk/tk8.6.*/license.terms" \
               "RapidJSON:/usr/share/doc/rapidjson-dev/copyright"; do
    echo
    echo "==== ${parca%%:*} ===="
    echo
    # shellcheck disable=SC2086 # the version in the folder's name
    cat ${parca#*:}
  done
} | sed 's/$/\r/' >"$klasor/NOTICES.txt"

rm -f "$zip_yolu"
(cd "$gecici" && zip -q -r -X "$zip_yolu" Yanitor)
echo "$zip_yolu ($(du -h "$zip_yolu" | cut -f1))"

if [ -n "${3:-}" ]; then
  kurulum=$(mutlak "$3")
  kok="$(cd "$(dirname "$0")/../.." && pwd)"
  surum=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$derleme/CMakeCache.txt")
  makensis -V2 -INPUTCHARSET UTF8 -DKAYNAK="$klasor" -DSIMGE="$kok/data/icons/yanitor.ico" -DSURUM="$surum" \
    -DCIKTI="$kurulum" "$kok/scripts/windows/installer.nsi" >"$gecici/makensis.log" \
    || { cat "$gecici/makensis.log" >&2; exit 1; }
  echo "$kurulum ($(du -h "$kurulum" | cut -f1))"
fi
