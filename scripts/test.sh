#!/usr/bin/env bash
# Builds musicdisk with its tests and runs every test (CTest), then builds and runs the whole suite
# a second time under AddressSanitizer and UndefinedBehaviorSanitizer. Installs missing packages
# first. MUSICDISK_SKIP_SANITIZERS=1 skips the second pass (for quick local runs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

echo "musicdisk: configuring and building in build/ ($jobs jobs)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUSICDISK_TESTS=ON >/dev/null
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
fi
