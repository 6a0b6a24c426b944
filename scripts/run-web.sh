#!/usr/bin/env bash
# Builds the show as a web page in build-web/ (emscripten; the asset tools are built for this
# machine on the way) and serves it on 127.0.0.1, printing the URL. Installs missing packages
# first. Options go to the server: --port N (default 8070), --isolated (cross-origin isolation
# headers: the page then hands its sound to the audio thread through shared memory).
# The page is the folder build-web/src/web/site/: any static file host can serve it as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
scripts/deps.sh web
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} # emcc finds its acorn there
echo "musicdisk: building the web page in build-web/"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)"
exec node scripts/serve-web.mjs build-web/src/web/site "$@"
