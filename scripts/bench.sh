#!/usr/bin/env bash
# Measures every figure of BENCHMARKS.md on this machine: the Google Benchmark programs (median of
# repetitions) and whole-program runs (median wall time of repeated runs, peak RSS, binary size).
# Builds a Release tree in build-bench/. Every measurement runs pinned to one core (taskset; the
# core is MUSICDISK_BENCH_CORE, default 2), and every run that starts the show passes --hundredths,
# so the slogan choice never waits on the real clock.
# Usage: scripts/bench.sh [REPEATS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=${1:-5}
core=${MUSICDISK_BENCH_CORE:-2}
pin=(taskset -c "$core")
scripts/deps.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMUSICDISK_TESTS=OFF -DMUSICDISK_BENCH=ON \
  -DMUSICDISK_SDL=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
bin=build-bench/src/app/musicdisk
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; measured on core $core"
echo
echo "## Google Benchmark programs (median of $repeats repetitions)"
for b in build-bench/bench/*/*_bench; do
  [[ -x "$b" ]] || continue
  "${pin[@]}" "$b" --benchmark_repetitions="$repeats" --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E '_median' || true
done

# median_seconds CMD...: the median wall time of $repeats runs of CMD, in seconds.
median_seconds() {
  local times=()
  for _ in $(seq "$repeats"); do
    local t0 t1
    t0=$(date +%s.%N)
    "${pin[@]}" "$@" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    times+=("$(echo "$t1 - $t0" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

# peak_rss_mib CMD...: the peak resident set of one run, in MiB.
peak_rss_mib() {
  /usr/bin/time -f '%M' "${pin[@]}" "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1 / 1024}'
}

show_keys="600:tap:down,620:tap:enter,1500:tap:down,1520:tap:enter,2500:tap:up,2520:tap:enter,3500:tap:down,3520:tap:enter,4726:tap:esc"
show_frames=5106 # intro 521, flash 5, menu to frame 4726 with four switches, exit 99, end 280
echo
echo "## Whole runs (median of $repeats)"
s=$(median_seconds "$bin" --headless --hundredths 5 --input "$show_keys")
echo "headless show, no audio: ${s} s for $show_frames frames = $(echo "$show_frames / 70 / $s" | bc -l | xargs printf '%.0f') x real time"
s=$(median_seconds "$bin" --headless --hundredths 5 --input "$show_keys" --wav "$out/show.wav")
echo "headless show with WAV: ${s} s = $(echo "$show_frames / 70 / $s" | bc -l | xargs printf '%.0f') x real time"
for n in 1 2 3 4 5 6 7 8 9; do
  s=$(median_seconds "$bin" tune "$n" --headless --seconds 600 --wav "$out/tune.wav")
  echo "tune $n, 600 s to WAV: ${s} s = $(echo "600 / $s" | bc -l | xargs printf '%.0f') x real time"
done
s=$(median_seconds "$bin" --headless --hundredths 5 --frames 1)
echo "start-up to the first frame (headless, --frames 1): ${s} s"
echo "peak RSS, headless show with WAV: $(peak_rss_mib "$bin" --headless --hundredths 5 --input "$show_keys" --wav "$out/show.wav") MiB"
echo "binary size: $(stat -c %s "$bin") bytes ($(du -h "$bin" | cut -f1))"
