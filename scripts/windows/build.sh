#!/usr/bin/env bash
# The Windows build: installs what is missing, cross-builds the dependencies
# once (cached in BUILD/deps), builds Yanitor and Yanitor Bilgi Tabanı with
# the mingw-w64 toolchain and packs dist/yanitor-windows-x86_64.zip and the
# installer dist/yanitor-setup-x86_64.exe. With "tests" it also builds the
# test programs, in a Wine prefix of the build tree (GoogleTest lists the
# tests of each program by running it).
#   scripts/windows/build.sh [BUILD] [tests]
set -euo pipefail
cd "$(dirname "$0")/../.."
derleme=$(mkdir -p "${1:-build-windows}" && cd "${1:-build-windows}" && pwd)
isler=$(nproc 2>/dev/null || echo 2)

scripts/install-deps.sh windows
scripts/windows/build-deps.sh "$derleme/deps"
cmake -S . -B "$derleme" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DYANITOR_WINDOWS_DEPS="$derleme/deps/prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${2:-}" = tests ]; then
  scripts/windows/wine.sh "$derleme/wine" wineboot --init
  scripts/windows/wine.sh "$derleme/wine" --wait
  cmake --build "$derleme" -j"$isler"
else
  cmake --build "$derleme" -j"$isler" --target yanitor yanitor-bilgi
fi
scripts/windows/pack.sh "$derleme" dist/yanitor-windows-x86_64.zip dist/yanitor-setup-x86_64.exe
