#!/usr/bin/env bash
# The core and the command-line tool for 64-bit ARM: cross-built with Debian's aarch64 compiler (preset arm64),
# the core's tests run under qemu-aarch64 (ctest names the scan set chosen there: NEON), the tool compared with
# the x86-64 build (build/release, made first by scripts/test.sh) on the real folders, a generated 64 MiB
# sidebar and every fuzz input, and the scan fuzz target run a short while against the scalar loops.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Programs that start the ARM tool themselves (the command-line tests, through posix_spawn) need the kernel to
# hand ARM programs to qemu-aarch64 (binfmt_misc). The registration is the kernel's, shared by every chroot on
# it, and lasts while a binfmt_misc file system stays mounted: made where it is missing, and left in place.
# Where it cannot be made, configuring the arm64 build finds that the kernel does not run ARM programs and
# names those tests skipped with the reason; everything else runs through the emulator explicitly.
kernel_runs_arm() {
  /lib/ld-linux-aarch64.so.1 --version >/dev/null 2>&1  # the arm64 loader, run as a program
}
register_qemu_aarch64() {
  local dir=/proc/sys/fs/binfmt_misc conf=/usr/lib/binfmt.d/qemu-aarch64.conf
  kernel_runs_arm && return 0
  [ -e "$dir/register" ] || mount -t binfmt_misc binfmt_misc "$dir" 2>/dev/null || return 1
  # Another run may register it at the same moment: the check after says whether it took.
  [ -e "$dir/qemu-aarch64" ] || { [ -r "$conf" ] && grep -v '^#' "$conf" >"$dir/register"; } 2>/dev/null
  kernel_runs_arm
}
register_qemu_aarch64 ||
  echo "the kernel cannot be made to run ARM programs (binfmt_misc): the tests that start the tool are skipped"

cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs"

# The x86-64 tool and the sidebar generator, brought up to date when this stage runs on its own.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target tavolin-core bench-generate-sidebar
tests/arm64/compare_with_x86.py build/release/cli/tavolin-core build/arm64/cli/tavolin-core . \
  build/release/bench/bench-generate-sidebar

# The scan fuzz target under emulation: every set this processor runs (NEON) and the reader's entry points
# against the scalar loops, from the seeds and the inputs that once showed a fault. The fuzzer adds what it
# finds to its first folder, a copy here; an input that shows a fault is kept in build/arm64-fuzz/.
# LeakSanitizer needs ptrace, which qemu-aarch64 does not give: leaks are the x86-64 fuzz run's to find.
cmake --preset arm64-fuzz >/dev/null
cmake --build --preset arm64-fuzz -j "$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/scan/* "$corpus"
log=build/arm64-fuzz/fuzz_scan.log
if ! ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  qemu-aarch64 build/arm64-fuzz/fuzz/fuzz_scan -max_total_time=60 -artifact_prefix=build/arm64-fuzz/ "$corpus" \
  fuzz/regressions >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz_scan failed under qemu-aarch64 (the whole run: $log)" >&2
  exit 1
fi
echo "fuzz_scan under qemu-aarch64: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log")"
