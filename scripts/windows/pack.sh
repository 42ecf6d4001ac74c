#!/usr/bin/env bash
# Packs the Windows build: BUILD/yanitor.exe and the Tcl/Tk script folders it
# reads at run time, in one folder Yanitor/ of the zip ZIP.
#   scripts/windows/pack.sh BUILD ZIP
set -euo pipefail
derleme=$(cd "$1" && pwd)
zip_yolu=$(mkdir -p "$(dirname "$2")" && cd "$(dirname "$2")" && pwd)/$(basename "$2")
onek="$derleme/deps/prefix"
kaynak="$derleme/deps"

gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
klasor="$gecici/Yanitor"
mkdir -p "$klasor/lib"
x86_64-w64-mingw32-strip -o "$klasor/yanitor.exe" "$derleme/yanitor.exe"
# Tcl's scripts with every encoding (a Turkish Windows uses cp1254), its
# modules (msgcat, which Tk needs), and Tk's scripts without demos and images.
cp -r "$onek/lib/tcl8.6" "$onek/lib/tcl8" "$onek/lib/tk8.6" "$klasor/lib/"
rm -rf "$klasor/lib/tk8.6/demos" "$klasor/lib/tk8.6/images"
cp "$kaynak"/tcl/tcl8.6.*/license.terms "$klasor/lib/tcl8.6/license.terms"
cp "$kaynak"/tk/tk8.6.*/license.terms "$klasor/lib/tk8.6/license.terms"

rm -f "$zip_yolu"
(cd "$gecici" && zip -q -r -X "$zip_yolu" Yanitor)
echo "$zip_yolu ($(du -h "$zip_yolu" | cut -f1))"
