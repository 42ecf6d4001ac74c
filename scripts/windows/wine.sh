#!/usr/bin/env bash
# Runs a Windows program under Debian's 64-bit Wine, quietly and with no
# prompt to install Mono or Gecko, in the prefix PREFIX (made on first use).
#   scripts/windows/wine.sh PREFIX PROGRAM [ARGS...]
#   scripts/windows/wine.sh PREFIX --wait | --kill | --persist   (its wineserver)
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
shift
case "${1:-}" in
  --wait) exec /usr/lib/wine/wineserver64 -w ;;
  --kill) exec /usr/lib/wine/wineserver64 -k ;;
  --persist) exec /usr/lib/wine/wineserver64 -p ;;
esac
exec /usr/lib/wine/wine64 "$@"
