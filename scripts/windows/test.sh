#!/usr/bin/env bash
# The Windows build's tests, on the X display of scripts/with-display.sh: the
# test programs under Wine through CTest, then the smoke tests of the zip and
# of the installer.
#   scripts/windows/test.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
derleme=$(cd "${1:-build-windows}" && pwd)
isler=$(nproc 2>/dev/null || echo 2)

# One wineserver for the whole run, started here on this display (the one a
# build step left has none), and ended when the run ends.
scripts/windows/wine.sh "$derleme/wine" --kill 2>/dev/null || true
scripts/windows/wine.sh "$derleme/wine" --persist
trap 'scripts/windows/wine.sh "$derleme/wine" --kill 2>/dev/null || true' EXIT

# Every part runs; any failing fails the run.
durum=0
ctest --test-dir "$derleme" --output-on-failure -j"$isler" || durum=1
scripts/windows/smoke.sh dist/yanitor-windows-x86_64.zip "$derleme/wine" "$derleme/wine-smoke" \
  "$derleme/tests/dosya_tutucu.exe" || durum=1
scripts/windows/smoke.sh dist/yanitor-setup-x86_64.exe "$derleme/wine" "$derleme/wine-setup" || durum=1
exit "$durum"
