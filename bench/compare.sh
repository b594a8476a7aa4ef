#!/usr/bin/env bash
# Whole-process comparison: `tavolin-core read-arc-folder` against a minimal simdjson program that loads the same
# sidebar file and walks its items (bench-simdjson-walk), run alternately so that both see the same machine.
# Prints each one's median wall time, the median of the per-round ratios, and the peak resident memory of
# read-arc-folder against the file's size.
#
# usage: bench/compare.sh [BUILD_DIR] [-n RUNS] [-f FOLDER] [-s SIZE_MIB]
#   BUILD_DIR  a configured and built tree (default build/release)
#   RUNS       rounds of one run each (default 11)
#   FOLDER     an Arc folder to read; without it a SIZE_MIB sidebar (default 64) is made under BUILD_DIR
set -euo pipefail

build=build/release
runs=11
folder=
size_mib=64

while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    -f) folder=$2; shift 2 ;;
    -s) size_mib=$2; shift 2 ;;
    -h | --help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    -*) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done

core=$build/cli/tavolin-core
walk=$build/bench/bench-simdjson-walk
generate=$build/bench/bench-generate-sidebar
for program in "$core" "$walk"; do
  if [ ! -x "$program" ]; then
    echo "compare.sh: $program is missing; build first: cmake --build $build" >&2
    exit 1
  fi
done

if [ -z "$folder" ]; then
  folder=$build/bench-sidebar-${size_mib}mib
  # The generator is deterministic, so a file it wrote before is reused unless the generator changed since.
  if [ ! -f "$folder/StorableSidebar.json" ] || [ "$generate" -nt "$folder/StorableSidebar.json" ]; then
    [ -x "$generate" ] || { echo "compare.sh: $generate is missing" >&2; exit 1; }
    "$generate" "$size_mib" "$folder" >/dev/null
  fi
fi
file=$folder/StorableSidebar.json
[ -f "$file" ] || { echo "compare.sh: no $file" >&2; exit 1; }
file_bytes=$(stat -c %s "$file")

# Wall time of one run in microseconds, from bash's own clock (no process is started to read it).
elapsed_us() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || { echo "compare.sh: failed: $*" >&2; exit 1; }
  local end=$EPOCHREALTIME
  echo $(( ${end/./} - ${start/./} ))
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

read_folder=("$core" read-arc-folder "$folder" -o /dev/null)
walk_folder=("$walk" "$folder")

# One unmeasured run each, so that the file is in the page cache for both.
elapsed_us "${read_folder[@]}" >/dev/null
elapsed_us "${walk_folder[@]}" >/dev/null

core_times=()
walk_times=()
ratios=()
for ((round = 1; round <= runs; round++)); do
  # Alternate which goes first, so that neither always runs on the heels of the other.
  if ((round % 2)); then
    c=$(elapsed_us "${read_folder[@]}")
    w=$(elapsed_us "${walk_folder[@]}")
  else
    w=$(elapsed_us "${walk_folder[@]}")
    c=$(elapsed_us "${read_folder[@]}")
  fi
  core_times+=("$c")
  walk_times+=("$w")
  ratios+=("$(awk -v c="$c" -v w="$w" 'BEGIN { printf "%.4f", c / w }')")
done

core_median=$(printf '%s\n' "${core_times[@]}" | median)
walk_median=$(printf '%s\n' "${walk_times[@]}" | median)
ratio_median=$(printf '%s\n' "${ratios[@]}" | median)

printf 'file: %s (%d bytes, %.1f MiB), %d rounds\n' "$file" "$file_bytes" "$(awk -v b="$file_bytes" 'BEGIN { print b / 1048576 }')" "$runs"
awk -v t="$core_median" -v b="$file_bytes" \
  'BEGIN { printf "tavolin-core read-arc-folder  median %8.1f ms  (%6.0f MB/s)\n", t / 1000, b / t }'
awk -v t="$walk_median" -v b="$file_bytes" \
  'BEGIN { printf "bench-simdjson-walk           median %8.1f ms  (%6.0f MB/s)\n", t / 1000, b / t }'
printf 'median ratio read-arc-folder / simdjson walk: %.2f\n' "$ratio_median"

if [ -x /usr/bin/time ]; then
  # GNU time writes its report after the program's own output; -o keeps the two apart.
  core_peak=$( { /usr/bin/time -f '%M' -o /dev/fd/3 "${read_folder[@]}" >/dev/null 2>&1; } 3>&1 )
  walk_peak=$( { /usr/bin/time -f '%M' -o /dev/fd/3 "${walk_folder[@]}" >/dev/null 2>&1; } 3>&1 )
  awk -v k="$core_peak" -v b="$file_bytes" \
    'BEGIN { printf "peak memory read-arc-folder: %.1f MiB = %.2f x file size\n", k / 1024, k * 1024 / b }'
  awk -v k="$walk_peak" -v b="$file_bytes" \
    'BEGIN { printf "peak memory simdjson walk:   %.1f MiB = %.2f x file size\n", k / 1024, k * 1024 / b }'
else
  echo "peak memory: /usr/bin/time is missing (Debian package: time)" >&2
fi
