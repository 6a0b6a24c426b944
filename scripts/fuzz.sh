#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for a bounded time: music_fuzz (modules), key_script_fuzz (--input
# scripts), notation_fuzz (tune sources). Usage: scripts/fuzz.sh [SECONDS [TARGET...]]
# (default 60 seconds each, all targets). Exits non-zero when a target crashes or leaks; the
# crashing input is left in build-fuzz/crashes/ (keep it as a fixture in the target's
# tests/fuzz/*_corpus/ folder with a line in its README on what it broke).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(music_fuzz key_script_fuzz notation_fuzz)
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

echo "musicdisk: building the fuzz targets in build-fuzz/ (clang, ASan + UBSan)"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DMUSICDISK_FUZZ=ON -DMUSICDISK_SDL=OFF \
  -DMUSICDISK_SANITIZE=address,undefined >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}" music_fuzz_seeds

# Per target: the kept crash fixtures, the seed inputs, the longest input, the dictionary.
fixtures() { echo "tests/fuzz/${1%_fuzz}_corpus"; }
seeds_of() {
  case "$1" in
    music_fuzz) build-fuzz/tests/fuzz/music_fuzz_seeds "$2" ;;
    key_script_fuzz) cp tests/fuzz/key_script_seeds/* "$2"/ ;;
    notation_fuzz) cp tests/fuzz/notation_seeds/* assets/tunes/*.tune "$2"/ ;;
  esac
}
max_len_of() {
  case "$1" in
    music_fuzz) echo 16384 ;;
    key_script_fuzz) echo 1024 ;;
    notation_fuzz) echo 8192 ;;
  esac
}
dict_of() {
  local dict="tests/fuzz/${1%_fuzz}.dict"
  [[ -f "$dict" ]] && echo "-dict=$dict"
  return 0
}

status=0
for target in "${targets[@]}"; do
  work="build-fuzz/corpus/$target"
  mkdir -p "$work" build-fuzz/crashes
  seeds_of "$target" "$work"
  log="build-fuzz/$target.log"
  echo "musicdisk: running $target for ${seconds}s (log: $log)"
  # shellcheck disable=SC2046
  if "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$(max_len_of "$target")" \
      -timeout=20 -rss_limit_mb=1024 -print_final_stats=1 $(dict_of "$target") \
      -artifact_prefix="build-fuzz/crashes/$target-" "$work" "$(fixtures "$target")" >"$log" 2>&1; then
    echo "musicdisk: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$') inputs run, no crash"
  else
    tail -40 "$log" >&2
    echo "musicdisk: $target crashed; the input is in build-fuzz/crashes/" >&2
    status=1
  fi
done
exit "$status"
