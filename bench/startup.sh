#!/usr/bin/env bash
# Start-up at scale: from starting the real yanitor binary, and
# yanitor-bilgi, to its window being shown, with generated knowledge bases.
# Runs on a virtual display.
#   bench/startup.sh BUILD_DIR BENCH_BUILD_DIR [SIZE...]
# BUILD_DIR holds yanitor and yanitor-bilgi, BENCH_BUILD_DIR/bench yanitor_bench (which writes
# the generated knowledge bases).
set -euo pipefail
build=$(realpath "$1")
bench_build=$(realpath "$2")
shift 2
boyutlar=("$@")
[ $# -eq 0 ] && boyutlar=(100000 1000000)

if [ -z "${YANITOR_EKRANDA:-}" ]; then
  YANITOR_EKRANDA=1 exec "$(dirname "$0")/../scripts/with-display.sh" "$0" "$build" "$bench_build" "${boyutlar[@]}"
fi

klasor=$(mktemp -d)
trap 'rm -rf "$klasor"' EXIT
# The median of five starts of "$1", until a window named by the regex "$2"
# is shown, in ms.
baslama_suresi() {
  local sureler=() bas son pid
  for _ in 1 2 3 4 5; do
    [ ! -f veritabani.json ] || cat veritabani.json >/dev/null  # warm page cache, as on a second start
    bas=$(date +%s%N)
    "$1" &
    pid=$!
    until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.005; done
    son=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    sureler+=($(( (son - bas) / 1000000 )))
  done
  printf '%s\n' "${sureler[@]}" | sort -n | sed -n 3p
}

# An empty knowledge base first (the program creates it): the part of every
# start that is not the file's.
mkdir -p "$klasor/bos"
cd "$klasor/bos"
bos_sohbet=$(baslama_suresi "$build/yanitor" '^Yanitor v2$')
bos_bilgi=$(baslama_suresi "$build/yanitor-bilgi" '^Yanitor Bilgi Tab')

echo "| entries | file | read floor | Yanitor: start to window shown (median of 5) | Bilgi Tabanı: the same | target: 4× the floor + the empty start |"
echo "|---:|---:|---:|---:|---:|---:|"
echo "| empty | | | ${bos_sohbet} ms | ${bos_bilgi} ms | |"
for n in "${boyutlar[@]}"; do
  mkdir -p "$klasor/$n"
  cd "$klasor/$n"
  "$bench_build/bench/yanitor_bench" --hazirla "$n" >/dev/null
  boyut=$(awk -v b="$(stat -c %s veritabani.json)" 'BEGIN { printf "%.1f", b / 1e6 }')
  # One mapping of the file with its pages read in, and one memchr pass.
  taban=$(awk -v s="$("$bench_build/bench/yanitor_bench" --okuma-tabani)" 'BEGIN { printf "%.0f", s * 1000 }')
  sohbet=$(baslama_suresi "$build/yanitor" '^Yanitor v2$')
  bilgi=$(baslama_suresi "$build/yanitor-bilgi" '^Yanitor Bilgi Tab')
  echo "| $n | ${boyut} MB | ${taban} ms | ${sohbet} ms | ${bilgi} ms | $((4 * taban + bos_sohbet)) ms / $((4 * taban + bos_bilgi)) ms |"
done
