#!/usr/bin/env bash
# Renders every state of the exporter window, light and dark, rounded and flat (and with keyboard focus on its
# control), to PNG files under a virtual display, so anyone can look at them.
#   scripts/screenshots.sh [FOLDER]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

out=${1:-build/screenshots}
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target exporter_view_gallery
mkdir -p "$out"
runtime=$(mktemp -d)
chmod 700 "$runtime"
# No session bus: the desktop's own light/dark choice must not decide the pictures.
XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" build/release/tests/exporter_view/exporter_view_gallery "$out"
rm -rf "$runtime"
echo "screenshots in $out:"
ls "$out"
