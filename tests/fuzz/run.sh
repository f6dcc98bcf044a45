#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each for a bounded time over its seed
# corpus under tests/fuzz/corpus/<target>: every seed first, then new inputs. Fails on a crash,
# a sanitizer report, a leak, a hang or an input that breaks a target's own checks.
#   FUZZ_SECONDS  seconds of new inputs per target (default 20)
#   FUZZ_JOBS     targets run at once (default 2)
# New inputs go to build/fuzz/corpus/<target>, never into the seed folders, and are dropped at
# the next run so that its length stays bounded; a failing input is kept as
# build/fuzz/artifacts/<target>-crash-... and named in the log.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/fuzz
seconds=${FUZZ_SECONDS:-20}
parallel=${FUZZ_JOBS:-2}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
mkdir -p "$build"
echo "=== fuzz: configure and build ($build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMONITOR_FUZZ=ON "${launcher[@]}" >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" || exit 1

targets=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

run_target() {
  local target=$1 name=${1#fuzz_}
  local log=$build/$target.log
  rm -rf "$build/corpus/$name"
  mkdir -p "$build/corpus/$name" "$build/artifacts"
  # -timeout: one input running that long is a hang (a settings file with the largest font
  # size takes seconds on a loaded machine); -error_exitcode: any report fails.
  "$build/tests/fuzz/$target/$target" -max_total_time="$seconds" -timeout=60 -max_len=4096 \
    -rss_limit_mb=3072 -error_exitcode=77 -timeout_exitcode=78 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$build/corpus/$name" \
    "$root/tests/fuzz/corpus/$name" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $rc -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} runs, passed"
  else
    echo "fuzz $name: FAILED (exit $rc) after ${runs:-?} runs; log $log"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written|==[0-9]+==|abort|differs|lies in" "$log" \
      | head -20
  fi
  return $rc
}

echo "=== fuzz: ${#targets[@]} targets, ${seconds}s each, $parallel at once"
status=0
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
[ $status -eq 0 ] && echo "=== fuzz: all targets passed" || echo "=== fuzz: FAILED"
exit $status
