#!/usr/bin/env bash
# Builds musicdisk with its tests and runs every test (CTest), then builds the web page
# (build-web/, emscripten, with the asset tools of build/) and runs the browser tests in headless
# Chromium against the native program, then builds and runs the whole suite a second time under
# AddressSanitizer and UndefinedBehaviorSanitizer, with one whole headless show from that build,
# and last runs each fuzz target for a bounded time (scripts/fuzz.sh). Installs missing packages
# first. MUSICDISK_SKIP_SANITIZERS=1 skips the sanitizer pass and MUSICDISK_SKIP_FUZZ=1 the fuzzers
# (for quick local runs); MUSICDISK_FUZZ_SECONDS sets each fuzz target's time (default 60: the whole
# script takes about 12 minutes on 2 cores with 20, far inside CI's 90, so each target gets a minute).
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

echo "musicdisk: building the web page in build-web/ (emscripten)"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} # emcc finds its acorn there
program=$(ls build/src/*/musicdisk | head -n 1)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DMUSICDISK_TESTS=ON \
  -DMUSICDISK_HOST_TOOLS="$PWD/build" -DMUSICDISK_NATIVE_PROGRAM="$PWD/$program" >/dev/null
cmake --build build-web -j "$jobs"
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if ((node_major < 20)); then
  echo "musicdisk: the browser tests' driver (playwright-core) needs Node.js 20 or later;" \
    "this machine has $(node --version 2>/dev/null || echo none)" >&2
  exit 1
fi
if [[ ! -d tests/web/node_modules/playwright-core ]]; then
  echo "musicdisk: installing the browser tests' driver (npm ci in tests/web)"
  (cd tests/web && npm ci --no-audit --no-fund)
fi
echo "musicdisk: running the browser tests (headless Chromium)"
ctest --test-dir build-web --output-on-failure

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
  scripts/fuzz.sh "${MUSICDISK_FUZZ_SECONDS:-60}"
fi
