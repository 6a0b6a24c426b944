#!/usr/bin/env bash
# Installs the Debian 12 packages musicdisk needs, when any is missing (as root, or through sudo).
# Usage: scripts/deps.sh [build|test]   (test adds what the test suite needs on top)
set -euo pipefail

packages=(build-essential cmake pkg-config libpng-dev zlib1g-dev libsdl2-dev libsoxr-dev
  libsndfile1-dev libflac-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev)
if [[ "${1:-build}" == test ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev sox xvfb xauth imagemagick bc time)
fi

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
