#!/usr/bin/env bash
# Measures every figure of BENCHMARKS.md's summary on this machine: the Google Benchmark programs
# (median of repetitions) and whole-program runs (median wall time of repeated runs; the album and
# the video, which take a minute or more each, at most 3 times), peak RSS, binary sizes.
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

# median_of N CMD...: the median wall time of N runs of CMD, in seconds. A run's exit status is not
# looked at (a headless show stopped by --frames exits with 3); a caller checks what it wrote.
median_of() {
  local n=$1 times=()
  shift
  for _ in $(seq "$n"); do
    local t0 t1
    t0=$(date +%s.%N)
    "${pin[@]}" "$@" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    times+=("$(echo "$t1 - $t0" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
median_seconds() { median_of "$repeats" "$@"; }
long_repeats=$((repeats < 3 ? repeats : 3))

# times_real_time SHOWN SECONDS: how many times faster than real time, e.g. "301".
times_real_time() { echo "$1 / $2" | bc -l | xargs printf '%.1f'; }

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

# The album: all nine tunes, each its intro, two passes of the loop and an 8 s fade (the defaults),
# whose length comes from the `loop` line of `musicdisk info N`.
album_seconds=$(for n in 1 2 3 4 5 6 7 8 9; do "$bin" info "$n"; done |
  awk '/^loop:/ {s += $7 + 2 * $2 + 8} END {printf "%.1f", s}')
for format in flac opus; do
  rm -rf "$out/album"
  s=$(median_of "$long_repeats" "$bin" album "$out/album" --format "$format")
  [[ $(ls "$out/album"/*."$format" | wc -l) == 9 ]] || { echo "album: no nine .$format files" >&2; exit 1; }
  echo "album, all nine as $format (${album_seconds} s of music, median of $long_repeats): ${s} s = $(times_real_time "$album_seconds" "$s") x real time"
done
# The video: a minute of the show (the intro, then the menu) at the default 1440x1080, 70 fps,
# H.264 + AAC; pinned, so the encoder has one core.
rm -f "$out/show.mp4"
s=$(median_of "$long_repeats" "$bin" --headless --hundredths 5 --frames 4200 --video "$out/show.mp4")
[[ -s "$out/show.mp4" ]] || { echo "video: no show.mp4 written" >&2; exit 1; }
echo "video, a minute of the show, 1440x1080 70 fps H.264 (median of $long_repeats): ${s} s = $(times_real_time 60 "$s") x real time"

echo
echo "## Start-up and size"
s=$(median_seconds "$bin" --headless --hundredths 5 --frames 1)
echo "start-up to the first frame (headless, --frames 1): ${s} s"
echo "shared libraries a headless run loads: $(LD_DEBUG=files "$bin" --headless --hundredths 5 --frames 1 2>&1 >/dev/null | grep -c 'calling init:')"
echo "peak RSS, headless to the first frame: $(peak_rss_mib "$bin" --headless --hundredths 5 --frames 1) MiB"
echo "peak RSS, headless show with WAV: $(peak_rss_mib "$bin" --headless --hundredths 5 --input "$show_keys" --wav "$out/show.wav") MiB"
for file in "$bin" "$(dirname "$bin")"/musicdisk-*.so; do
  echo "binary size, $(basename "$file"): $(stat -c %s "$file") bytes ($(du -h "$file" | cut -f1))"
done
