#!/usr/bin/env bash
# Installs the Debian packages Yanitor needs, and only those that are missing.
#   scripts/install-deps.sh          build and run
#   scripts/install-deps.sh test     also the tools the test suite drives
#   scripts/install-deps.sh windows  the cross-build for Windows and Wine
#   scripts/install-deps.sh sanitize the sanitizer and fuzzer runtime (clang)
#   scripts/install-deps.sh screenshot  what the screenshot scripts use
#   scripts/install-deps.sh deb      the Debian package's build (deb-test: its checks)
#   scripts/install-deps.sh icons    the image tools that render data/icons
set -euo pipefail

paketler=(build-essential cmake pkg-config tcl8.6-dev tk8.6-dev rapidjson-dev)
for grup in "$@"; do
  case "$grup" in
    test) paketler+=(googletest xvfb xauth xdotool x11-xserver-utils openbox x11-utils fonts-dejavu-core) ;;
    sanitize) paketler+=(clang libclang-rt-14-dev) ;;
    # mingw-w64 with posix threads (GoogleTest needs std::mutex), a host tclsh
    # for Tcl's install step, Wine and the display tools for its tests.
    windows) paketler+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 tcl8.6 wine64 zip unzip nsis
                        xvfb xauth xdotool wmctrl openbox x11-utils) ;;
    screenshot) paketler+=(imagemagick x11-utils) ;;
    deb) paketler+=(dpkg-dev file) ;;
    deb-test) paketler+=(lintian desktop-file-utils appstream dpkg-repack man-db
                         xvfb xauth xdotool wmctrl openbox x11-utils fonts-dejavu-core) ;;
    icons) paketler+=(librsvg2-bin icoutils) ;;
    *) echo "install-deps: unknown group '$grup'" >&2; exit 2 ;;
  esac
done

eksik=()
for p in "${paketler[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    eksik+=("$p")
  fi
done
[ ${#eksik[@]} -eq 0 ] && exit 0

sudo_komutu=()
[ "$(id -u)" -ne 0 ] && sudo_komutu=(sudo)
echo "install-deps: installing ${eksik[*]}" >&2
"${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${eksik[@]}" >/dev/null
