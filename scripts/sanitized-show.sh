#!/usr/bin/env bash
# One whole headless show from a sanitizer build: the intro, the menu with tune switches (one of
# them during the exit), the exit transition and the whole end picture, ending in the sign-off.
# Fails when the program reports a sanitizer error, ends with a non-zero status, prints no
# sign-off or stops before the end picture has run out. Usage: scripts/sanitized-show.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: scripts/sanitized-show.sh BUILD_DIR}"
program="$build/src/app/musicdisk"
trace="$build/sanitized-show-trace.txt"

escape=2400
script="600:tap:down,601:tap:down,610:tap:enter,900:press:down,960:release:down,965:tap:enter"
script+=",1500:tap:up,1501:tap:enter,2000:tap:9,2001:tap:space,$escape:tap:esc"
script+=",$((escape + 20)):tap:down,$((escape + 21)):tap:enter"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
printed=$("$program" --headless --trace "$trace" --input "$script")

sign_off=$(grep -v '^#' assets/texts/sign_off.txt)
if [[ "$printed" != *"$sign_off"* ]]; then
  echo "musicdisk: the sanitized show printed no sign-off (got: $printed)" >&2
  exit 1
fi
# The exit fades for 99 frames after the Escape, a tune switch inside it adds 5, and the end
# picture holds 280: a run that stops earlier skipped part of the show.
frames=$(grep -c '^frame ' "$trace")
if (( frames < escape + 99 + 5 + 280 )); then
  echo "musicdisk: the sanitized show ended after $frames frames, before its end picture ran out" >&2
  exit 1
fi
echo "musicdisk: the sanitized show ran $frames frames and ended with the sign-off"
