#!/usr/bin/env bash
# Installs the Debian 12 packages musicdisk needs, when any is missing (as root, or through sudo).
# Usage: scripts/deps.sh [build|test|web]   (test adds what the test suite needs on top, the
# browser tests' Chromium and the web build included; web is the web build alone: emscripten)
set -euo pipefail

build=(build-essential cmake pkg-config libpng-dev zlib1g-dev libsdl2-dev libsoxr-dev
  libsndfile1-dev libflac-dev libavformat-dev libavcodec-dev libswscale-dev)
web=(emscripten)
command -v npm >/dev/null || web+=(npm) # a Node.js from elsewhere brings its own npm
case "${1:-build}" in
  build) packages=("${build[@]}") ;;
  test)
    packages=("${build[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev sox
      xvfb xauth imagemagick bc time chromium "${web[@]}") ;;
  web) packages=("${web[@]}") ;;
  *)
    echo "usage: scripts/deps.sh [build|test|web]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "musicdisk: installing missing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "musicdisk: cannot install ${missing[*]}: not root and no sudo; install them and try again" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq || ! "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; then
  echo "musicdisk: apt-get could not install ${missing[*]}" >&2
  exit 1
fi
