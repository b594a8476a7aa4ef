#!/usr/bin/env bash
# Builds and launches the exporter window. Without a display it says so and exports the bundled sample Arc
# folder with the command-line tool instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tavolin-exporter tavolin-core
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/exporter/app/tavolin-exporter
fi
echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): exporting the bundled sample instead."
out=$(mktemp --suffix=.json)
build/release/cli/tavolin-core read-arc-folder examples/arc-sample -o "$out"
echo "export written to $out"
