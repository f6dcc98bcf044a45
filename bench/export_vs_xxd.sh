#!/usr/bin/env bash
# Text export of a 10-million-word capture in the Hex view against xxd on the same file, side
# by side in one run; best of five runs each. Usage: bench/export_vs_xxd.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
program="$build/bench_export_text"
[ -x "$program" ] || { echo "build $program first"; exit 1; }
command -v xxd >/dev/null || { echo "xxd is missing (Debian package xxd)"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
capture="$dir/capture.pbin"
"$program" --make-capture "$capture" 10000000

read -r export_s load_s < <("$program" --export "$capture" "$dir/export.txt" 5)

xxd_s=1000
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  xxd "$capture" >"$dir/xxd.txt"
  end=$(date +%s%N)
  xxd_s=$(awk -v a="$xxd_s" -v b="$(( end - start ))" 'BEGIN { b /= 1e9; print (b < a ? b : a) }')
done

awk -v e="$export_s" -v l="$load_s" -v x="$xxd_s" \
    -v es="$(stat -c %s "$dir/export.txt")" -v xs="$(stat -c %s "$dir/xxd.txt")" 'BEGIN {
  printf "capture: 10000000 words (%d bytes)\n", 40000000
  printf "ExportText (Hex view): %.3f s, %d bytes written (loading the file first took %.3f s)\n", e, es, l
  printf "xxd:                   %.3f s, %d bytes written\n", x, xs
  printf "ratio xxd / ExportText: %.2f (above 1: the export is faster)\n", x / e
}'
