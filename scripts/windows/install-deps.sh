#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its tests need, and only
# those that are missing: mingw-w64 (posix threads), Wine, zip, a host tclsh
# for Tcl's install step, and the virtual display with its tools.
set -euo pipefail

paketler=(build-essential cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 tcl8.6 rapidjson-dev
          wine64 zip unzip xvfb xauth xdotool wmctrl openbox x11-utils)
eksik=()
for p in "${paketler[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    eksik+=("$p")
  fi
done
[ ${#eksik[@]} -eq 0 ] && exit 0

sudo_komutu=()
[ "$(id -u)" -ne 0 ] && sudo_komutu=(sudo)
echo "windows/install-deps: installing ${eksik[*]}" >&2
"${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${eksik[@]}" >/dev/null
