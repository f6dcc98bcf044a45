#!/usr/bin/env bash
# Times CVMemory.LoadFromFile and CVMemory.SaveToFile of a 100-million-word capture file against
# cp on the same file system, side by side in one run, and reports the memory the store takes
# while it loads and reads the file. Each is set against cp of the file it copies: the load copies
# the capture file, which sits in the page cache, into the page file; the save copies the page
# file it has just written into a new capture file. So load/cp of the capture file and save/cp of
# the page file (as the store left it) are like for like; save/cp of the cached capture file is
# printed too, marked as what it is.
#   bench/store_vs_cp.sh [build-dir] [work-folder]
# The work folder (default: a new folder under $TMPDIR or /tmp) holds the capture file, the page
# file and the copies; it is removed at the end. Each contender runs ROUNDS times (default 7),
# interleaved, after a sync and a pause, with the source in the page cache. The ratios compare
# the best round of each (the cost of the work itself), and, as a check, the medians: on a busy
# or virtual machine single writes of a new 400 MB file take up to seven times as long as usual
# (cp included, whatever the source), which the best of several rounds filters out. One untimed
# round comes first.
set -euo pipefail

build=${1:-build/release}
tool="$build/bench_store_file_tool"
[ -x "$tool" ] || { echo "missing $tool (build with -DMONITOR_BUILD_BENCH=ON)"; exit 1; }
if [ $# -ge 2 ]; then
  work=$2
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/store-vs-cp.XXXXXX")
fi
trap 'rm -rf "$work"' EXIT
words=${WORDS:-100000000}
rounds=${ROUNDS:-7}

capture="$work/capture.pbin"
"$tool" make "$capture" "$words"
cat "$capture" >/dev/null

field() { sed -n "s/^$1 //p" <<<"$2"; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
best() { printf '%s\n' "$@" | sort -g | head -1; }

# Seconds that cp takes to copy a file, after a sync and a pause as the tool makes before it
# times (see Settle there).
time_cp() {
  sync
  sleep 1
  local start=$EPOCHREALTIME
  cp "$1" "$2"
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f", e - s}'
}

cp_times=() cp_page_times=() load_times=() save_times=()
for ((r = 0; r <= rounds; r++)); do
  rm -f "$work/copy.pbin" "$work/saved.pbin"
  cp_times+=("$(time_cp "$capture" "$work/copy.pbin")")

  load=$("$tool" load "$capture" "$work/0tmp.vm")
  load_times+=("$(field load_seconds "$load")")
  # The page file as the store left it: just written by a load, as the save finds it. The copy
  # goes at once, so that the save finds the file system as it did without this contender.
  cp_page_times+=("$(time_cp "$work/0tmp.vm" "$work/copy.vm")")
  rm -f "$work/copy.vm"

  save=$("$tool" save "$capture" "$work/0tmp.vm" "$work/saved.pbin")
  save_times+=("$(field save_seconds "$save")")
  cmp -s "$capture" "$work/saved.pbin" || { echo "saved file differs from the capture file"; exit 1; }
  if [ "$r" -eq 0 ]; then
    cp_times=() cp_page_times=() load_times=() save_times=()
  fi
done

cp_b=$(best "${cp_times[@]}") load_b=$(best "${load_times[@]}") save_b=$(best "${save_times[@]}")
cp_m=$(median "${cp_times[@]}") load_m=$(median "${load_times[@]}") save_m=$(median "${save_times[@]}")
cpp_b=$(best "${cp_page_times[@]}") cpp_m=$(median "${cp_page_times[@]}")
echo "words:              $words ($(stat -c %s "$capture") bytes) in $work"
echo "cp seconds:         ${cp_times[*]} (best $cp_b, median $cp_m; the cached capture file)"
echo "cp page seconds:    ${cp_page_times[*]} (best $cpp_b, median $cpp_m; the page file as the store left it)"
echo "load seconds:       ${load_times[*]} (best $load_b, median $load_m)"
echo "save seconds:       ${save_times[*]} (best $save_b, median $save_m)"
awk -v l="$load_b" -v s="$save_b" -v c="$cp_b" -v p="$cpp_b" \
    -v lm="$load_m" -v sm="$save_m" -v cm="$cp_m" -v pm="$cpp_m" 'BEGIN {
  printf "load/cp ratio:      %.2f (like for like: both copy the cached capture file; target <= 1.5; medians %.2f)\n", l / c, lm / cm
  printf "save/cp page ratio: %.2f (like for like: both copy the page file the store wrote; target <= 1.5; medians %.2f)\n", s / p, sm / pm
  printf "save/cp ratio:      %.2f (cp of the cached capture file, not like for like; medians %.2f)\n", s / c, sm / cm }'
echo "read words/s:       $(field read_words_per_second "$load") (GetWord, index 0 upwards)"
echo "pages:              $(field pages "$load"), read back while reading: $(field pages_read_back "$load")"
echo "page buffers:       at most $(field max_page_buffers "$load") in memory ($(field max_page_buffer_kib "$load") KiB; limit 11 x 128 KiB = 1408 KiB)"
echo "process growth:     $(field growth_kib "$load") KiB (VmHWM after reading minus VmRSS before loading; target < 8192 KiB)"
