#!/usr/bin/env bash
# Cross-builds what the Windows build links against, once, into DIR (default
# build-windows/deps): Tcl/Tk 8.6 from Debian's source packages as static
# libraries with their script folders, Tk's resources as an object file,
# GoogleTest, and the RapidJSON headers. A second run finds DIR/.tamam and
# does nothing; the downloaded sources stay in DIR/src.
#   scripts/windows/build-deps.sh [DIR]
set -euo pipefail

kok="$(cd "$(dirname "$0")/../.." && pwd)"
hedef="$(mkdir -p "${1:-$kok/build-windows/deps}" && cd "${1:-$kok/build-windows/deps}" && pwd)"
surum=8.6.13
isaret="$hedef/.tamam"
# The stamp names the version and this script's own content: a changed recipe builds anew.
damga="$surum $(sha256sum "$0" | cut -c1-16)"
if [ -f "$isaret" ] && [ "$(cat "$isaret")" = "$damga" ]; then exit 0; fi

uclu=x86_64-w64-mingw32
onek="$hedef/prefix"
kaynak="$hedef/src"
isler="$(nproc 2>/dev/null || echo 2)"
sudo_komutu=()
[ "$(id -u)" -ne 0 ] && sudo_komutu=(sudo)

# --- Sources: Debian's own, through a deb-src entry of our own that goes away again.
mkdir -p "$kaynak"
if ! ls "$kaynak"/tcl8.6_*.orig.tar.gz "$kaynak"/tk8.6_*.orig.tar.gz >/dev/null 2>&1; then
  liste=/etc/apt/sources.list.d/yanitor-windows-src.sources
  kaldir() {
    "${sudo_komutu[@]}" rm -f "$liste"
  }
  trap kaldir EXIT
  # The same mirrors and suites as the binary entries, for sources.
  sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | sed 's/^Types:.*/Types: deb-src/' \
    | "${sudo_komutu[@]}" tee "$liste" >/dev/null
  if ! grep -q '^URIs:' "$liste"; then
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      | "${sudo_komutu[@]}" tee "$liste" >/dev/null
  fi
  echo "build-deps: fetching the Tcl/Tk source packages" >&2
  "${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  (cd "$kaynak" && apt-get source --download-only -qq tcl8.6 tk8.6 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  kaldir
  trap - EXIT
  "${sudo_komutu[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
ls "$kaynak"/tcl8.6_"$surum"*.orig.tar.gz "$kaynak"/tk8.6_"$surum"*.orig.tar.gz >/dev/null

rm -rf "$hedef/tcl" "$hedef/tk" "$hedef/googletest" "$onek"
mkdir -p "$hedef/tcl" "$hedef/tk" "$onek/include" "$onek/lib"
# The upstream trees, without Debian's patches, which are for its Unix build.
tar -xzf "$kaynak"/tcl8.6_"$surum"*.orig.tar.gz -C "$hedef/tcl"
tar -xzf "$kaynak"/tk8.6_"$surum"*.orig.tar.gz -C "$hedef/tk"
tcl_kaynak="$hedef/tcl/tcl$surum"
tk_kaynak="$hedef/tk/tk$surum"

# --- Tcl and Tk: static, out of tree, installed into the prefix.
cross=(--host="$uclu" --enable-64bit --disable-shared --prefix="$onek")
echo "build-deps: building Tcl $surum for Windows" >&2
mkdir -p "$hedef/tcl/build"
(cd "$hedef/tcl/build" && "$tcl_kaynak/win/configure" "${cross[@]}" >configure.log \
  && make -j"$isler" >make.log 2>&1 && make install-binaries install-libraries TCL_EXE=tclsh >install.log 2>&1) \
  || { tail -30 "$hedef/tcl/build"/*.log >&2; exit 1; }
echo "build-deps: building Tk $surum for Windows" >&2
mkdir -p "$hedef/tk/build"
(cd "$hedef/tk/build" && "$tk_kaynak/win/configure" "${cross[@]}" --with-tcl="$hedef/tcl/build" >configure.log \
  && make -j"$isler" >make.log 2>&1 && make install-binaries install-libraries TCL_EXE=tclsh >install.log 2>&1) \
  || { tail -30 "$hedef/tk/build"/*.log >&2; exit 1; }
# Tk's cursors, icon and dialog templates: a static Tk needs them in the executable.
"$uclu-windres" -DSTATIC_BUILD --include-dir "$tk_kaynak/win/rc" --include-dir "$tk_kaynak/generic" \
  -i "$tk_kaynak/win/rc/tk_base.rc" -o "$onek/lib/tk_base.res.o"

# --- GoogleTest, with the posix-thread compiler (the default one has no std::mutex).
echo "build-deps: building GoogleTest for Windows" >&2
cmake -S /usr/src/googletest -B "$hedef/googletest" -DCMAKE_TOOLCHAIN_FILE="$kok/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$onek" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF >/dev/null
cmake --build "$hedef/googletest" -j"$isler" >/dev/null
cmake --install "$hedef/googletest" >/dev/null

# --- RapidJSON is headers only: the system's, seen through the prefix so that
# no other Linux header reaches the cross compiler.
ln -sfn /usr/include/rapidjson "$onek/include/rapidjson"

echo "$damga" >"$isaret"
echo "build-deps: done in $hedef" >&2
