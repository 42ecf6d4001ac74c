#!/usr/bin/env bash
# Runs a Windows program under Debian's 64-bit Wine, quietly and with no
# prompt to install Mono or Gecko (nor menu entries in the home folder), in
# the prefix PREFIX (made on first use).
#   scripts/windows/wine.sh PREFIX PROGRAM [ARGS...]
#   scripts/windows/wine.sh PREFIX --wait | --kill | --persist   (its wineserver)
# The program's output reaches the caller only once it has ended: Wine's own
# helper processes (services.exe and the like) inherit the first program's
# output, and would otherwise keep a reader such as CTest waiting on the pipe.
set -euo pipefail
WINEPREFIX=$(realpath -m "$1")
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
shift
case "${1:-}" in
  --wait) exec /usr/lib/wine/wineserver64 -w ;;
  --kill) exec /usr/lib/wine/wineserver64 -k ;;
  --persist) exec /usr/lib/wine/wineserver64 -p </dev/null >/dev/null 2>&1 ;;
esac
cikti=$(mktemp) hatalar=$(mktemp)
trap 'rm -f "$cikti" "$hatalar"' EXIT
# Wine's own start-up or teardown sometimes trips an assertion of the host's
# dynamic loader ("Inconsistency detected by ld.so"), after the program itself
# has run and passed; that run says nothing about the program, so it is run
# once more. So is a run that failed without a word on either stream: seen
# once in a busy CI run, in 0.02 s, it is Wine failing to start the program,
# for every program run here says something before it can fail.
for kez in 1 2; do
  durum=0
  /usr/lib/wine/wine64 "$@" >"$cikti" 2>"$hatalar" || durum=$?
  if [ "$durum" -eq 0 ]; then
    break
  elif grep -q 'Inconsistency detected by ld\.so' "$hatalar"; then
    continue
  elif [ -s "$cikti" ] || [ -s "$hatalar" ]; then
    break
  fi
  if [ "$kez" -eq 1 ]; then
    echo "wine.sh: $1 ended with $durum and no output; run once more" >&2
  fi
done
cat "$cikti"
cat "$hatalar" >&2
exit "$durum"
