#!/usr/bin/env bash
# Builds everything and runs every test: the optimised build; the exporter in the portable form other platforms
# build (no journal, no D-Bus, no desktop entries); the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer; the concurrency tests under ThreadSanitizer; the core and the command-line tool
# built for Windows and tested under Wine; the same for 64-bit ARM under qemu-aarch64; the fuzz targets over
# their corpus and the inputs that once showed a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
for preset in release portable sanitize tsan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== windows"
scripts/test-windows.sh

echo "== arm64"
scripts/test-arm64.sh

echo "== fuzz corpus"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  "$target" -runs=0 "fuzz/corpus/${name#fuzz_}" fuzz/regressions 2>&1 | tail -n 1
done
