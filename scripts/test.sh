#!/usr/bin/env bash
# Builds musicdisk with its tests and runs every test (CTest). Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
echo "musicdisk: configuring and building in build/ ($jobs jobs)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUSICDISK_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
echo "musicdisk: running the tests"
ctest --test-dir build --output-on-failure -j "$jobs"
