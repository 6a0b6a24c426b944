#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for a bounded time. Usage: scripts/fuzz.sh [SECONDS]  (default 60)
# Exits non-zero when a target crashes; the crashing input is left in build-fuzz/crashes/ (keep
# it as a fixture in tests/fuzz/music_corpus/ with a line in its README on what it broke).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

echo "musicdisk: building the fuzz targets in build-fuzz/ (clang, ASan + UBSan)"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DMUSICDISK_FUZZ=ON -DMUSICDISK_SDL=OFF \
  -DMUSICDISK_SANITIZE=address,undefined >/dev/null
cmake --build build-fuzz -j "$jobs" --target music_fuzz music_fuzz_seeds

status=0
for target in music_fuzz; do
  work="build-fuzz/corpus/$target"
  mkdir -p "$work" build-fuzz/crashes
  build-fuzz/tests/fuzz/music_fuzz_seeds "$work"
  echo "musicdisk: running $target for ${seconds}s"
  if ! "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
      -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/ \
      "$work" tests/fuzz/music_corpus; then
    echo "musicdisk: $target crashed; the input is in build-fuzz/crashes/" >&2
    status=1
  fi
done
exit "$status"
