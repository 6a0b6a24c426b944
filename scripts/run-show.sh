#!/usr/bin/env bash
# Builds musicdisk and runs the show in a window with sound. Installs missing packages first.
# Extra arguments go to the program (for example --headless, where there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
echo "musicdisk: building in build/"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUSICDISK_SDL=ON >/dev/null
cmake --build build -j "$(nproc)" --target musicdisk
exec build/src/app/musicdisk "$@"
