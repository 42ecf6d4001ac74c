#!/usr/bin/env bash
# Start-up at scale: from starting the real yanitor binary to its window
# being shown, with generated knowledge bases. Runs on a virtual display.
#   bench/startup.sh BUILD_DIR BENCH_BUILD_DIR [SIZE...]
# BUILD_DIR holds yanitor, BENCH_BUILD_DIR/bench yanitor_bench (which writes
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
echo "| entries | file | start to window shown (median of 5) |"
echo "|---:|---:|---:|"
for n in "${boyutlar[@]}"; do
  mkdir -p "$klasor/$n"
  (cd "$klasor/$n" && "$bench_build/bench/yanitor_bench" --hazirla "$n" >/dev/null)
  boyut=$(awk -v b="$(stat -c %s "$klasor/$n/veritabani.json")" 'BEGIN { printf "%.1f", b / 1e6 }')
  sureler=()
  for _ in 1 2 3 4 5; do
    cat "$klasor/$n/veritabani.json" >/dev/null  # warm page cache, as on a second start
    bas=$(date +%s%N)
    (cd "$klasor/$n" && exec "$build/yanitor") &
    pid=$!
    until xdotool search --onlyvisible --name '^Yanitor v2$' >/dev/null 2>&1; do sleep 0.005; done
    son=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    sureler+=($(( (son - bas) / 1000000 )))
  done
  ortanca=$(printf '%s\n' "${sureler[@]}" | sort -n | sed -n 3p)
  echo "| $n | ${boyut} MB | ${ortanca} ms |"
done
