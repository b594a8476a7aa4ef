#!/usr/bin/env bash
# The Windows programs: the core DLL and tavolin-core.exe cross-built with MinGW-w64, the core's tests run under
# Wine, and the exe compared with the Linux build (build/release, made first by scripts/test.sh) on the real
# folders. One Wine prefix is made for the run and one wine server kept for it, so a program starts in a
# fraction of a second; Wine stalls now and then, so a test that times out is tried again (never one that failed).
set -euo pipefail
cd "$(dirname "$0")/.."

WINEPREFIX=$(mktemp -d /tmp/tavolin-wine-XXXXXX)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineserver -p
wineboot --init 2>/dev/null

# The build runs the test programs under Wine to list their tests.
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
tests/windows/compare_with_linux.py build/release/cli/tavolin-core build/windows/bin/tavolin-core.exe .
tests/windows/double_click.py build/release/cli/tavolin-core build/windows/bin/tavolin-core.exe .
tests/write_gate/attacks.py windows build/windows/bin/tavolin-core.exe .

# The release archive: unpacked anywhere, its exe finds its DLL and needs nothing else.
archive=$(scripts/windows-release.sh | tail -n 1)
unpacked=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$unpacked"' EXIT
unzip -q "$archive" -d "$unpacked"
fixture=tests/fixtures/real/arc-multi-profile
if ! cmp <(scripts/wine-run.sh "$unpacked"/*/tavolin-core.exe read-arc-folder "$fixture" 2>/dev/null) \
         <(build/release/cli/tavolin-core read-arc-folder "$fixture" 2>/dev/null); then
  echo "the archive's tavolin-core.exe does not export as the Linux build does" >&2
  exit 1
fi
# Stripping keeps the resources: the version information, the manifest and the icon.
for program in tavolin-core.exe libtavolin_core.dll; do
  built=$(x86_64-w64-mingw32-windres -i "build/windows/bin/$program" -O rc)
  shipped=$(x86_64-w64-mingw32-windres -i "$unpacked"/*/"$program" -O rc)
  if [[ $built != *VERSIONINFO* || $built != "$shipped" ]]; then
    echo "the archive's $program lost resources when it was stripped" >&2
    exit 1
  fi
done
echo "ok   $(basename "$archive"): unpacked, it exports as the Linux build does, its resources kept"
