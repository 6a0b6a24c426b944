#!/usr/bin/env bash
# Builds musicdisk with its tests and runs every test (CTest), then builds and runs the whole suite
# a second time under AddressSanitizer and UndefinedBehaviorSanitizer, with one whole headless show
# from that build, and last runs each fuzz target for a bounded time (scripts/fuzz.sh). Installs
# missing packages first. MUSICDISK_SKIP_SANITIZERS=1 skips the sanitizer pass and
# MUSICDISK_SKIP_FUZZ=1 the fuzzers (for quick local runs); MUSICDISK_FUZZ_SECONDS sets each fuzz
# target's time (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

echo "musicdisk: configuring and building in build/ ($jobs jobs)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUSICDISK_TESTS=ON -DMUSICDISK_SDL=ON \
  >/dev/null
cmake --build build -j "$jobs"
echo "musicdisk: running the tests"
ctest --test-dir build --output-on-failure -j "$jobs"

if [[ "${MUSICDISK_SKIP_SANITIZERS:-0}" != 1 ]]; then
  echo "musicdisk: building in build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMUSICDISK_TESTS=ON -DMUSICDISK_SDL=OFF \
    -DMUSICDISK_SANITIZE=address,undefined >/dev/null
  cmake --build build-sanitize -j "$jobs"
  echo "musicdisk: running the tests under the sanitizers"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
  echo "musicdisk: one whole headless show under the sanitizers"
  scripts/sanitized-show.sh build-sanitize
fi

if [[ "${MUSICDISK_SKIP_FUZZ:-0}" != 1 ]]; then
  scripts/fuzz.sh "${MUSICDISK_FUZZ_SECONDS:-20}"
fi
